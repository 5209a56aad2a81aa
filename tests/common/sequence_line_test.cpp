/*
 * Tests the tab-separated batch sequence line: a plot label, a wood type and eighteen plot fields.
 * The line is read into a record and written back byte for byte. The helpers that index fields by
 * PlotField, replace the label and write the field head work on the same layout.
 */
#include "sequence_line.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

// Twenty fields, each closed by a TAB, so splitting on TAB yields a twenty-first, empty field
// after the last one.
constexpr const char* kRedOak =
    "P1\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t";

TEST(SequenceLine, WritesAndReadsBackThePlotTheWoodTypeAndTheEighteenFieldsInOrder) {
    const std::optional<SequenceLine> read = ReadSequenceLine(kRedOak);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->plot, "P1");
    EXPECT_EQ(read->woodType, "H");
    EXPECT_EQ(read->record[PlotField::SPEC], "RO");
    EXPECT_EQ(read->record[PlotField::T1DBH], "8");
    EXPECT_EQ(read->record[PlotField::STK], "100");
    EXPECT_EQ(SequenceLineText(*read), kRedOak);

    // The field positions the reports and the list read by name.
    const std::vector<std::string_view> fields = SplitSequenceFields(kRedOak);
    EXPECT_EQ(fields.size(), 21u);
    EXPECT_EQ(fields.back(), "");
    // SequenceFieldIndex counts from the start of the whole line, past the plot and wood type, so
    // split fields can be indexed by PlotField.
    EXPECT_EQ(fields[SequenceFieldIndex(PlotField::MET)], "N");
    EXPECT_EQ(fields[SequenceFieldIndex(PlotField::RDBH)], "14");
    EXPECT_EQ(fields[SequenceFieldIndex(PlotField::STK)], "100");
    EXPECT_EQ(SequenceField(kRedOak, SequenceFieldIndex(PlotField::T2Age)), "55");
    // An index past the last field gives an empty field rather than a failure.
    EXPECT_EQ(SequenceField(kRedOak, 25), "");
}

TEST(SequenceLine, ALineWithFewerThanTwentyFieldsIsNotASequence) {
    EXPECT_FALSE(ReadSequenceLine(""));
    // Nineteen fields, one short of a sequence, are refused.
    EXPECT_FALSE(ReadSequenceLine("P1\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0"));
    // Without the closing TAB the twenty fields are all there.
    EXPECT_TRUE(ReadSequenceLine("P1\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100"));
}

TEST(SequenceLine, TheLabelIsReplacedKeepingEverythingFromTheTabBehindIt) {
    EXPECT_EQ(WithSequencePlot(kRedOak, " "),
              " \tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t");
    // An empty label is replaced too; only the text from the first TAB on is kept, and a line
    // without a TAB is its own tail.
    EXPECT_EQ(WithSequencePlot("\tS\tY\t", "Stand 12"), "Stand 12\tS\tY\t");
    EXPECT_EQ(SequenceTextBehindPlot("\tS\tY\t"), "S\tY\t");
    EXPECT_EQ(SequenceTextBehindPlot("no tab"), "no tab");
}

TEST(SequenceLine, TheFieldHeadNamesEveryFieldWithoutAClosingTab) {
    EXPECT_EQ(SequenceFieldHead(),
              "#PLOT\tWDTYPE\tMET\tNAT\tSPEC\tLC\tSIB\tFREQ\tSPX\tSPY\tRAGE\tRDBH\tT1Age\tT2Age\t"
              "T1DBH\tT2DBH\tT1IBA\tT2IBA\tISD\tSTK%");
    // WoodTypeOf gives the one-letter wood type that the second field holds.
    EXPECT_EQ(WoodTypeOf(ModelKind::Softwood), "S");
    EXPECT_EQ(WoodTypeOf(ModelKind::Hardwood), "H");
}

}  // namespace
}  // namespace kvr
