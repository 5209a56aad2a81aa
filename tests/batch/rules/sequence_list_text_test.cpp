#include "sequence_list_text.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

struct ListCase {
    const char* what;
    const char* line;
    const char* text;
};

// ⇥ in the descriptions is a TAB; the lines are written out with \t.
const ListCase kCases[] = {
    {"softwood plantation, site index, rotation age, precommercial thinning by age",
     "Plot7\tS\tY\tN\tBF\t0\t18.5\t0\t2.4\t2.4\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t",
     "Plot7\tSI    PLT:2.4x2.4m\tBa Fi:90%          SI:18.5 \tAGE:60        PCT(age 15):2.4m"},
    {"a hardwood stand with NAT N is natural; two commercial thinnings",
     "\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t",
     "\tIM   NAT\t\tRe Oa:100%        LC:4    \tDBH:14        CT (DBH 8):30%, CT (age 55):25%"},
    {"a long label is cut to six characters; spacings to three",
     "Stand12A\tS\tN\tN\tWS\t0\t60\t0\t2.44\t10\t50\t0\t0\t0\t0\t0\t0\t0\t0\t80\t",
     "Stand1...\tIM   PLT:2.4x10ft\tWh Sp:80%          SI:60   \tAGE:50        "},
    {"a label of six characters is shown whole; no first treatment, a second one by DBH",
     "Stand1\tS\tY\tY\tBS\t3\t0\t1\t0\t0\t70\t0\t0\t0\t0\t12.5\t0\t20\t0\t5\t",
     "Stand1\tSI    NAT\t\tBl Sp:5%            LC:3    \tAGE:70        , CT (DBH 12.5):20%"},
    {"lower-case MET shows no unit and feet; ISD 0 shows no precommercial thinning",
     "\tS\ty\tN\tRS\t0\t55\t0\t2.0\t2.0\t0\t30.25\t20\t0\t0\t0\t0\t0\t0\t100\t",
     "\tPLT:2.0x2.0ft\tRe Sp:100%        SI:55   \tDBH:30.25      "},
    {"a commercial thinning by DBH; both site values given show no site",
     "9\tS\tN\tY\tWP\t2\t40\t1\t0\t0\t0\t0\t0\t0\t6\t0\t35.7\t0\t0\t60\t",
     "9\tIM   NAT\t\tWh Pi:60%                  \tDBH:0      CT (DBH 6):35%"},
};

TEST(FormatSequenceForList, BuildsEveryPieceWithItsPadding) {
    for (const ListCase& c : kCases) EXPECT_EQ(FormatSequenceForList(c.line), std::string(c.text)) << c.what;
}

TEST(FormatSequenceForList, ALineThatAPersonEditedShowsWhatItCan) {
    // Lower-case wood type: the species is looked up as softwood all the same.
    EXPECT_EQ(FormatSequenceForList("A\ts\tY\tY\tBF\t4\t0\t1\t0\t0\t60\t0\t0\t0\t0\t0\t0\t0\t0\t90\t"),
              std::string("A\tSI    NAT\t\tBa Fi:90%          LC:4    \tAGE:60        "));
    // An unknown species code is shown as the code, set apart from the site as a name would
    // be (never run together, as ":50%LC:1"); a site text too long for its column whole.
    EXPECT_EQ(FormatSequenceForList("A\tH\tY\tY\tZZ\t0\t18.123456\t1\t0\t0\t60\t0\t0\t0\t0\t0\t0\t0\t0\t90\t"),
              std::string("A\tSI    NAT\t\tZZ:90%              SI:18.123456\tAGE:60        "));
    EXPECT_EQ(FormatSequenceForList("A\tS\tY\tY\t \t1\t0\t1\t0\t0\t60\t0\t0\t0\t0\t0\t0\t0\t0\t50\t"),
              std::string("A\tSI    NAT\t\t :50%               LC:1    \tAGE:60        "));
    EXPECT_EQ(FormatSequenceForList("A\tS\tY\tY\tRedSpruce\t1\t0\t1\t0\t0\t60\t0\t0\t0\t0\t0\t0\t0\t0\t50\t"),
              std::string("A\tSI    NAT\t\tRedSpruce:50%      LC:1    \tAGE:60        "));
    // Fewer than twenty fields cannot be shown.
    EXPECT_FALSE(FormatSequenceForList("# a comment"));
    EXPECT_FALSE(FormatSequenceForList("A\tS\tY\tY\tBF\t4\t0\t1\t0\t0\t60\t0\t0\t0\t0\t0\t0\t0\t0"));
}

}  // namespace
}  // namespace kvr
