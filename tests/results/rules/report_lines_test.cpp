/*
 * Tests the row-level pieces of the batch and single-run reports. These pieces are: turning the
 * integer columns into whole numbers, per-row column widths, right-aligned tab-separated text
 * lines whose plot label is looked up by record identifier, HTML data rows with escaping, the
 * fixed column-name and parameter lines, and the CR LF ending of ReportWrite. The helpers build a
 * row of "1" values and a list of 1025 plot labels whose first three entries are readable.
 */
#include "report_lines.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvr {
namespace {

// A batch row with every value "1" and the given record identifier.
ReportRow RowOfOnes(std::string recid) {
    ReportRow row;
    row.fill("1");
    // Entry 0 holds the record identifier; the value columns follow it.
    row[0] = std::move(recid);
    return row;
}

std::vector<std::string> PlotLabels() {
    // With 1025 entries, valid identifiers are 0..1024, which the refusal test below checks at
    // both ends.
    std::vector<std::string> labels(1025, " ");
    labels[0] = "12";
    labels[1] = "ABCDEFGHIJ";
    labels[2] = "3";
    return labels;
}

TEST(ColumnKeys, AreTheTwentyFiveKeysInGridOrder) {
    EXPECT_EQ(kColumnKeys.front(), "SAGE");
    EXPECT_EQ(kColumnKeys[7], "TF");
    EXPECT_EQ(kColumnKeys[10], "TH");
    EXPECT_EQ(kColumnKeys.back(), "CSMAI");
}

TEST(BatchIntegerize, TakesTheWholePartOfTheIntegerColumnsOnly) {
    struct Case { std::string text; std::string integer; };
    // The whole part rounds down, not toward zero: "-0.5" becomes "-1" but "12.7" becomes "12".
    // Leading blanks are skipped and trailing text is dropped ("12abc" gives "12"), while text
    // with no leading number, empty text included, is kept unchanged.
    const Case cases[] = {
        {"987.", "987"}, {"12.7", "12"}, {"-0.5", "-1"}, {"0", "0"}, {" 42.9", "42"},
        {"3104.5", "3104"}, {"-0", "0"}, {"12abc", "12"},
        // The models write "*" for a value too wide for its field: it must stay visible.
        {"*", "*"}, {"****", "****"}, {"", ""}, {"abc", "abc"},
    };
    for (const Case& c : cases) {
        ReportRow row;
        row.fill(c.text);
        BatchIntegerize(row);
        // These are the ten integer columns; the identifier at 0 and every other column keep their
        // text.
        for (std::size_t i : {1, 8, 9, 10, 14, 15, 16, 20, 21, 22})
            EXPECT_EQ(row[i], c.integer) << c.text << " at " << i;
        for (std::size_t i : {0, 2, 3, 4, 5, 6, 7, 11, 12, 13, 17, 18, 19, 23, 24, 25})
            EXPECT_EQ(row[i], c.text) << c.text << " at " << i;
    }
}

TEST(BatchGetDataLengths, WidensOnlyTheFieldsOfThisRowThatAreLonger) {
    ReportRow row = RowOfOnes("0");
    row[14] = "123456";  // TVOL of six digits
    row[8] = "987";
    ColumnWidths widths{};
    // Widths are first reset to the defaults and then widened where this row's text is longer.
    // "987" fits the default width of its column, and the six-digit TVOL needs 6 where the default
    // is 5, as the " TVOL" heading shows.
    BatchGetDataLengths(row, widths);
    ColumnWidths expected = kDefaultColumnWidths;
    expected[14] = 6;
    EXPECT_EQ(widths, expected);

    BatchGetDataLengths(RowOfOnes("0"), widths);
    EXPECT_EQ(widths, kDefaultColumnWidths) << "widths start from the defaults for every row";

    // The optional label widens column 0 for this row only: a ten-character label gives 10, and
    // the next row's eight-character label gives 8 again.
    BatchGetDataLengths(RowOfOnes("1"), widths, "ABCDEFGHIJ");
    EXPECT_EQ(widths[0], 10);
    BatchGetDataLengths(RowOfOnes("1"), widths, "12345678");
    EXPECT_EQ(widths[0], 8);
}

TEST(BatchGetLineOutput, RightAlignsThePlotLabelAndTheValues) {
    const std::vector<std::string> labels = PlotLabels();
    ColumnWidths widths{};

    ReportRow row = RowOfOnes("0");
    row[8] = "987.";
    BatchIntegerize(row);
    BatchGetDataLengths(row, widths, PlotLabelOf(row, labels));
    std::string line = BatchGetLineOutput(row, widths, labels);
    // Identifier 0 selects label "12", which is right-aligned in the eight-wide plot column;
    // "987." is integerized to 987 and padded to the six-wide TF column.
    EXPECT_EQ(line.substr(0, 8), "      12");
    EXPECT_EQ(line,
              "      12\t   1\t   1\t   1\t   1\t    1\t    1\t    1\t   987\t   1\t   1\t   1\t"
              "   1\t   1\t    1\t    1\t    1\t      1\t      1\t      1\t    1\t    1\t    1\t"
              "      1\t      1\t      1");

    // The identifier's whole part, 1, selects "ABCDEFGHIJ", which fills its widened column of 10
    // with no padding.
    ReportRow longLabel = RowOfOnes("1.9");  // the whole part of the identifier names the plot
    BatchGetDataLengths(longLabel, widths, PlotLabelOf(longLabel, labels));
    EXPECT_EQ(BatchGetLineOutput(longLabel, widths, labels).substr(0, 11), "ABCDEFGHIJ\t");

    ReportRow other = RowOfOnes("2");
    BatchGetDataLengths(other, widths, PlotLabelOf(other, labels));
    EXPECT_EQ(BatchGetLineOutput(other, widths, labels).substr(0, 9), "       3\t");
}

TEST(BatchGetLineOutput, RefusesARecordIdentifierOutsideTheList) {
    const std::vector<std::string> labels = PlotLabels();
    ColumnWidths widths = kDefaultColumnWidths;
    // 1025 is past the last label and -1 is before the first, so both throw, while 1024 is the
    // last valid index.
    EXPECT_THROW(BatchGetLineOutput(RowOfOnes("1025"), widths, labels), ReportFormatError);
    EXPECT_THROW(BatchGetLineOutput(RowOfOnes("-1"), widths, labels), ReportFormatError);
    EXPECT_NO_THROW(BatchGetLineOutput(RowOfOnes("1024"), widths, labels));
}

TEST(GetTextLine, StartsWithTheAgeAndHasNoTabAtTheEnd) {
    ReportRow row = RowOfOnes("N/A");
    row[1] = "25";
    row[25] = "0.244";
    ColumnWidths widths{};
    BatchGetDataLengths(row, widths);
    std::string line = GetTextLine(row, widths);
    // GetTextLine starts with the age at entry 1 instead of a plot label, and "0.244" fills the
    // seven-wide CSMAI column exactly.
    EXPECT_EQ(line.substr(0, 5), "  25\t");
    EXPECT_EQ(line.substr(line.size() - 8), "\t  0.244");
}

TEST(BatchGetRowOutput, WritesOneCellPerValueWithoutTheIdentifier) {
    ReportRow row = RowOfOnes("7");
    row[1] = "25";
    std::string html = BatchGetRowOutput(row);
    // Entry 0 gets no cell, so 25 cells follow, each on its own CR LF line, the first one holding
    // the age.
    EXPECT_TRUE(html.starts_with("  <TR class=\"data\">\r\n    <TD class=\"data\">25</TD>\r\n    <TD "));
    EXPECT_EQ(html.substr(html.size() - 9), "\r\n  </TR>");
    std::size_t cells = 0;
    for (std::size_t at = html.find("<TD"); at != std::string::npos; at = html.find("<TD", at + 1))
        ++cells;
    EXPECT_EQ(cells, 25u);
}

TEST(BatchGetRowOutput, EscapesTextThatIsNotANumber) {
    ReportRow row = RowOfOnes("0");
    row[2] = "<b>&\"";
    EXPECT_NE(BatchGetRowOutput(row).find("<TD class=\"data\">&lt;b&gt;&amp;&quot;</TD>"),
              std::string::npos);
}

TEST(TextColumnNameLines, AlignTheNamesToTheDefaultWidths) {
    // The plot column "PLOT #  " is padded to eight characters; without it the line loses those
    // eight characters and their tab, nine in all.
    EXPECT_EQ(TextColumnNameLine(true),
              "PLOT #  \tSAGE\tTDBH\tMDBH\tSDBH\t  TBA\t  MBA\t  SBA\t    TF\t  MF\t  SF\t  TH\t"
              "  MH\t  SH\t TVOL\t MVOL\t SVOL\t   TMAI\t   MMAI\t   SMAI\tCTVOL\tCMVOL\tCSVOL\t"
              "  CTMAI\t  CMMAI\t  CSMAI");
    EXPECT_EQ(TextColumnNameLine(false), TextColumnNameLine(true).substr(9));
}

TEST(BatchTextFraming, HeadParameterAndPlotLines) {
    const std::string labels =
        "WOOD\tUNIT\tNAT\tSPEC\tLC\tSI\tFREQ\tXSPC\tYSPC\tRAGE\tRDBH\tT1AGE\tT2AGE\tT1DBH\t"
        "T2DBH\tIBA1\tIBA2\tISD\tSTK%";
    EXPECT_EQ(ParameterLabelLine(), labels);
    EXPECT_EQ(BatchTextHeadLine(), "\t\t" + labels);
    // When the flag is false, the first field up to the first tab is replaced by the given label,
    // whether that field is blank or empty: " \tH\tN\t" with "13" gives "# Plot # 13\tH\tN\t".
    EXPECT_EQ(BatchParameterLine("P7\tS\tY\tY\t", true, ""), "# Plot # P7\tS\tY\tY\t");
    EXPECT_EQ(BatchParameterLine(" \tH\tN\t", false, "13"), "# Plot # 13\tH\tN\t");
    EXPECT_EQ(BatchParameterLine("\tH\tN\t", false, "14"), "# Plot # 14\tH\tN\t");
    EXPECT_EQ(BatchPlotLine("12", "8."), "PLOT#: 12\tYTBH: 8.");
}

TEST(ReportWrite, EndsEveryWriteWithCrLf) {
    std::string report;
    ReportWrite(report, "a");
    ReportWrite(report, "");
    ReportWrite(report, "b\r\n");
    // ReportWrite always appends CR LF, even to empty text or text that already ends in CR LF.
    EXPECT_EQ(report, "a\r\n\r\nb\r\n\r\n");
}

}  // namespace
}  // namespace kvr
