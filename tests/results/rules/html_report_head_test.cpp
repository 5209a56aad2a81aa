/*
 * Tests that the HTML head of a batch report is built from a tab-separated sequence text. The
 * helpers build a twenty-field sequence from one fixed stand with chosen fields swapped, render it
 * through BatchGetHTMLTableHeader, split the result into CR LF lines and pull out the text of one
 * cell. The cases check which head line carries which caption, the unit-dependent group captions,
 * the species lookup by wood type, escaping of texts that come from a file, refusal of short
 * sequences, the gridlines switch of the document head and the date text.
 */
#include "html_report_head.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "report_lines.h"

namespace kvr {
namespace {

// Version and date given to every head; the date has the same form that ReportDateText produces at
// the end of this file.
const ReportStamp kStamp{"1.0.0", "March 05, 2026"};

// A sequence text: a metric natural Red Spruce stand on class 6, stocking 80, no treatments,
// with the given fields (by their position in the sequence) replaced.
std::string Sequence(std::initializer_list<std::pair<int, const char*>> changes) {
    // Fields the cases below rely on: 2 units (Y metric), 3 NAT, 4 species code, 5 land
    // capability, 6 site index, 8 and 9 plantation spacing, 12 to 15 treatment ages and DBHs, 16
    // and 17 percents, 18 spacing, 19 stocking.
    std::vector<std::string> f = {"P1", "S", "Y", "Y", "RS", "6", "0.0", "1", "0.0", "0.0",
                                  "70", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0",
                                  "0.0", "80"};
    // Pairs are applied in order, so a later pair for the same index wins; each index must lie in
    // 0..19.
    for (auto [at, text] : changes) f[static_cast<std::size_t>(at)] = text;
    std::string seq;
    // Every field, the last one included, is followed by a tab, so the text ends in a tab; the
    // short-sequence test cuts fields by searching for these tabs.
    for (const std::string& field : f) seq += field + "\t";
    return seq;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Text after the last CR LF is never collected, which is why the check below requires that
    // nothing is left over.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

std::vector<std::string> HeadLines(const std::string& seq, std::string plot = "N/A",
                                   std::string ytbh = "7") {
    return Lines(BatchGetHTMLTableHeader(ytbh, plot, seq, kStamp, ModelKind::Softwood).html);
}

// Returns the text between the first '>' and the first "</TD>"; for example, "    <TD
// colspan=\"5\"> Plot number: [x]</TD>" gives " Plot number: [x]". The line must contain both.
std::string Cell(const std::string& line) {
    std::size_t open = line.find('>');
    return line.substr(open + 1, line.find("</TD>") - open - 1);
}

TEST(HtmlTableHeader, DescribesTheStandFromItsSequenceText) {
    struct Case {
        const char* what;
        std::string seq;
        std::size_t line;  // 0-based line of the head
        std::string cell;
    };
    // Case comparisons are exact: a lowercase "y" in field 2 counts as imperial, and a stocking of
    // 80.9 shows 80%. The NAT cell stays empty for anything but Y or N, and the site cell stays
    // empty when both a class and a site index are given.
    const Case cases[] = {
        {"metric units", Sequence({}), 9, "Units: Met"},
        {"MET other than Y", Sequence({{2, "y"}}), 9, "Units: Imp"},
        {"stocking whole part", Sequence({{19, "80.9"}}), 10, "Stocking: 80%"},
        {"natural", Sequence({}), 11, "Natural Regeneration"},
        {"hardwood NAT N", Sequence({{1, "H"}, {3, "N"}, {4, "RO"}}), 11, "Natural Regeneration"},
        {"metric plantation", Sequence({{3, "N"}, {8, "2.44"}, {9, "2.0"}}), 11,
         "Plantation:2.4x2.0m"},
        {"imperial plantation", Sequence({{2, "N"}, {3, "N"}, {8, "8.0"}, {9, "9.5"}}), 11,
         "Plantation:8.0x9.5ft"},
        {"NAT neither Y nor N", Sequence({{3, "?"}}), 11, ""},
        {"site index", Sequence({{5, "0"}, {6, "17.5"}}), 12, "SI:17.5"},
        {"land capability", Sequence({{5, "6"}, {6, "0"}}), 12, "LCap:6"},
        {"both sites", Sequence({{5, "6"}, {6, "17.5"}}), 12, ""},
        {"ytbh", Sequence({}), 14, "Years to breast height: [7]"},
        {"precommercial at age", Sequence({{12, "15.0"}, {18, "2.4"}}), 16,
         "Pre-commercial thinning at 15 years of age (2.4 m)"},
        {"precommercial imperial", Sequence({{2, "N"}, {14, "5.5"}, {18, "8.0"}}), 16,
         "Pre-commercial thinning at 5.5 DBH (8 ft)"},
        {"commercial at DBH", Sequence({{14, "12.5"}, {16, "30.0"}}), 16,
         "Commercial thinning at 12.5 DBH (30%)"},
        {"spacing without a time", Sequence({{18, "2.4"}}), 16, " (2.4 m)"},
        {"no treatment 1", Sequence({}), 16, " &nbsp; "},
        {"treatment 2 at age", Sequence({{13, "40.0"}, {17, "25.0"}}), 17,
         "Commercial thinning at 40 years of age (25%)"},
        {"treatment 2 at DBH", Sequence({{15, "20.5"}, {17, "25.0"}}), 17,
         "Commercial thinning at 20.5 DBH (25%)"},
        {"no treatment 2", Sequence({}), 17, " &nbsp; "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = HeadLines(c.seq);
        // The head always has 57 lines, whatever the stand, so fixed line indices stay valid.
        ASSERT_EQ(lines.size(), 57u) << c.what;
        std::string line = lines[c.line];
        if (c.line == 9) line = line.substr(0, line.find("</TD>") + 5);
        EXPECT_EQ(Cell(line), c.cell) << c.what;
    }
}

TEST(HtmlTableHeader, ChoosesTheGroupCaptionsByTheUnits) {
    std::vector<std::string> metric = HeadLines(Sequence({}));
    std::vector<std::string> imperial = HeadLines(Sequence({{2, "N"}}));
    EXPECT_EQ(metric[22], "    <TD colspan=\"3\" align=\"center\">Diameter (cm)</TD>");
    EXPECT_EQ(imperial[26],
              "    <TD colspan=\"3\" align=\"center\">Volume (ft&sup3;/acre)               "
              "SVOL (fbm/acre)</TD>");
    EXPECT_EQ(imperial[27],
              "    <TD colspan=\"3\" align=\"center\">M.A.I. (ft&sup3;/acre/yr)          "
              "SMAI (fbm/acre/yr)</TD>");
    // The spacer spans 25 columns, one for each value column of the grid.
    EXPECT_EQ(metric[18], "  <TR class=\"spacer\">     <TD colspan=\"25\">&nbsp;</TD>  </TR>");
    EXPECT_EQ(metric[32], "    <TD>TDBH</TD>");
    EXPECT_EQ(metric[55], "    <TD>CSMAI</TD>");
}

TEST(HtmlTableHeader, LooksUpTheSpeciesInTheTableOfTheWoodType) {
    // Wood type H selects the hardwood table even while softwood is loaded, and speciesTable
    // reports the table that was used.
    HtmlTableHead head =
        BatchGetHTMLTableHeader("7", "1", Sequence({{1, "H"}, {4, "RO"}}), kStamp, ModelKind::Softwood);
    EXPECT_EQ(head.speciesTable, ModelKind::Hardwood);
    EXPECT_NE(head.html.find("Species: Red Oak</TD>"), std::string::npos);
    head = BatchGetHTMLTableHeader("7", "1", Sequence({{1, "S"}, {4, "RS"}}), kStamp, ModelKind::Hardwood);
    EXPECT_EQ(head.speciesTable, ModelKind::Softwood);
    EXPECT_NE(head.html.find("Species: Red Spruce</TD>"), std::string::npos);

    // Any other wood type uses the table already loaded.
    head = BatchGetHTMLTableHeader("7", "1", Sequence({{1, "X"}, {4, "WA"}}), kStamp, ModelKind::Hardwood);
    EXPECT_EQ(head.speciesTable, ModelKind::Hardwood);
    EXPECT_NE(head.html.find("Species: White Ash</TD>"), std::string::npos);
    head = BatchGetHTMLTableHeader("7", "1", Sequence({{1, "X"}, {4, "RS"}}), kStamp, ModelKind::Hardwood);
    // RS is not in the hardwood table, so the name is left empty rather than raising an error.
    EXPECT_NE(head.html.find("Species: </TD>"), std::string::npos) << "unknown code";
}

TEST(HtmlTableHeader, EscapesTextsThatComeFromAFile) {
    // The plot, the YTBH text and the sequence fields each escape &, < and > as well as the double
    // quote; field 9 keeps its base value 0.0, which gives "x0.0m".
    std::vector<std::string> lines =
        HeadLines(Sequence({{3, "N"}, {5, "0"}, {6, "1<2"}, {8, "<b>"}}), "A&B <i>", "8\"");
    EXPECT_EQ(lines[7], "    <TD colspan=\"5\"> Plot number: [A&amp;B &lt;i&gt;]</TD>");
    EXPECT_EQ(Cell(lines[11]), "Plantation:&lt;b&gt;x0.0m");
    EXPECT_EQ(Cell(lines[12]), "SI:1&lt;2");
    EXPECT_EQ(Cell(lines[14]), "Years to breast height: [8&quot;]");
}

TEST(HtmlTableHeader, RefusesASequenceOfFewerThanTwentyFields) {
    const ModelKind loaded = ModelKind::Softwood;
    std::string seq = Sequence({});
    // Dropping only the final tab still leaves twenty fields.
    EXPECT_NO_THROW(BatchGetHTMLTableHeader("7", "1", seq.substr(0, seq.size() - 1), kStamp, loaded));
    // The search starts at the last field's final digit, so it finds the tab before "80"; the cut
    // leaves nineteen fields ending in field 18 with no tab.
    std::string short19 = seq.substr(0, seq.rfind('\t', seq.size() - 2));
    EXPECT_THROW(BatchGetHTMLTableHeader("7", "1", short19, kStamp, loaded), ReportFormatError);
    EXPECT_THROW(BatchGetHTMLTableHeader("7", "1", "", kStamp, loaded), ReportFormatError);
}

TEST(HtmlDocumentHead, FollowsTheGridlinesOption) {
    std::vector<std::string> on = Lines(BatchGetHTMLHeader(true));
    std::vector<std::string> off = Lines(BatchGetHTMLHeader(false));
    // The gridlines flag changes only the border width of data cells, 1px when on and 0px when
    // off; both heads have 17 lines and end with <BODY>.
    ASSERT_EQ(on.size(), 17u);
    EXPECT_EQ(on[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">");
    EXPECT_EQ(on[12], "     TD.data { font-size: xx-small; border-width: 1px}");
    EXPECT_EQ(off[12], "     TD.data { font-size: xx-small; border-width: 0px}");
    EXPECT_EQ(on[16], "<BODY>");
}

TEST(ReportDateText, WritesTheFullMonthATwoDigitDayAndTheYear) {
    // Days below ten are padded to two digits: 5 becomes "05".
    EXPECT_EQ(ReportDateText("March", 5, 2026), "March 05, 2026");
    EXPECT_EQ(ReportDateText("December", 14, 2026), "December 14, 2026");
}

}  // namespace
}  // namespace kvr
