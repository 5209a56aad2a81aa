/*
 * Tests reading the growth models' output. ParseYieldTable turns one YTBH value and its rows into
 * numbers, without RECID. ReadOutputTables splits a file of several stands into per-table field
 * texts as written, with RECID. ConsoleRefusalReasons turns each stand's ERROR lines on the
 * console into sentences keyed by RECID. Input comes from the fixture that writes the models'
 * fixed-width layout, so every expected value has a known written form.
 */
#include "yield_table_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::StandRow;
using test::YieldOutputText;
using test::YieldRowLine;

TEST(ParseYieldTable, ReadsTheModelsLayoutWithCrLfOrLf) {
    // Each row gives sage, tdbh, mdbh, tf and th; the fixture derives every other field from
    // these.
    const std::string crlf = YieldOutputText(8, {{5, 1.2, 0, 9000, 1.5}, {10, 4.26, 9.5, 5000, 4}});
    // A row without its line end is 287 characters, the fixed width the models write.
    ASSERT_EQ(YieldRowLine({5, 1.2, 0, 9000, 1.5}).size(), 287u);
    std::string lf = crlf;
    // Removing every CR gives the same file with LF line ends, which must read alike.
    std::erase(lf, '\r');
    for (const std::string& text : {crlf, lf}) {
        const YieldTableRead read = ParseYieldTable(text);
        ASSERT_TRUE(read.table);
        EXPECT_EQ(read.table->ytbh, 8);
        ASSERT_EQ(read.table->rows.size(), 2u);
        // Rows hold no RECID, so index 0 is SAGE, 7 is TF and 10 is TH.
        EXPECT_EQ(read.table->rows[1][0], 10);    // SAGE
        // 4.26 is written with one decimal, so the value read back is 4.3, not the one passed in.
        EXPECT_EQ(read.table->rows[1][1], 4.3);   // TDBH written with one decimal
        EXPECT_EQ(read.table->rows[1][7], 5000);  // TF
        EXPECT_EQ(read.table->rows[1][10], 4);    // TH
    }
}

TEST(ParseYieldTable, RefusesWhatIsNotACompleteTable) {
    const std::string full = YieldOutputText(8, {{5, 1.2, 0, 9000, 1.5}, {10, 4.2, 9.5, 5000, 4}});
    struct Case {
        const char* what;
        std::string text;
        YieldTableProblem problem;
    };
    // Cutting 40 characters leaves the last row short. A RECID line with no values after it counts
    // as truncated, not as a row. A field filled with stars, or plain text, is not a number.
    const Case cases[] = {
        {"empty file", "", YieldTableProblem::Empty},
        {"only line ends", "\r\n\r\n", YieldTableProblem::Empty},
        {"YTBH only", "        8.\r\n", YieldTableProblem::NoRows},
        {"cut inside the last row", full.substr(0, full.size() - 40), YieldTableProblem::Truncated},
        {"cut after a RECID", full + "         0\r\n", YieldTableProblem::Truncated},
        {"stars in a field", "        8.\r\n" +
             YieldRowLine({5, 1, 0, 9000, 1}).replace(101, 10, "**********") + "\r\n",
         YieldTableProblem::NotNumeric},
        {"not a table at all", "Segmentation fault\n", YieldTableProblem::NotNumeric},
    };
    for (const Case& c : cases) {
        const YieldTableRead read = ParseYieldTable(c.text);
        // Every refusal leaves no table and names its kind of problem.
        EXPECT_FALSE(read.table) << c.what;
        EXPECT_EQ(read.problem, c.problem) << c.what;
    }
}

TEST(ParseYieldTable, TakesCommasAndBlanksAsSeparators) {
    std::string text = "7.,0";
    // Odd numbers follow a comma and even ones two blanks. After YTBH 7 and RECID 0 the row is 1
    // to 25, so index 24 holds 25.
    for (int i = 1; i <= 25; ++i) text += i % 2 ? "," + std::to_string(i) : "  " + std::to_string(i);
    const YieldTableRead read = ParseYieldTable(text);
    ASSERT_TRUE(read.table);
    EXPECT_EQ(read.table->rows.at(0)[24], 25);
}

TEST(YieldTableProblemText, NamesTheModel) {
    for (auto problem : {YieldTableProblem::Empty, YieldTableProblem::NoRows,
                         YieldTableProblem::Truncated, YieldTableProblem::NotNumeric}) {
        // Each message must contain the model name passed in, so the user can tell which model's
        // output failed.
        EXPECT_NE(YieldTableProblemText(problem, "HWKVR").find("HWKVR"), std::string::npos);
    }
}

TEST(SingleRunTableTexts, WritesGeneralFormAndDropsLaterRowsOfAgeZero) {
    const YieldTableRead read = ParseYieldTable(
        YieldOutputText(8, {{0, 1, 0, 1200, 2}, {5, 2.5, 0, 1100, 3}, {0, 0, 0, 0, 0},
                            {10, 6, 10.26, 1000, 5.5}, {0, 0, 0, 0, 0}}));
    ASSERT_TRUE(read.table);
    const YieldTableTexts texts = SingleRunTableTexts(*read.table);
    EXPECT_EQ(texts.ytbh, "8");
    // Five rows go in and three come out: the first row stays though its age is 0, while both
    // later rows of age 0 are dropped.
    ASSERT_EQ(texts.rows.size(), 3u);
    EXPECT_EQ(texts.rows[0][0], "0");  // the first data row stays whatever its age
    EXPECT_EQ(texts.rows[1][0], "5");
    EXPECT_EQ(texts.rows[2][0], "10");
    EXPECT_EQ(texts.rows[2][2], "10.3");     // MDBH as written, one decimal
    // These texts come from the parsed numbers: MDBH written 10.3 stays "10.3", and TF written
    // "1000." becomes "1000".
    EXPECT_EQ(texts.rows[2][7], "1000");     // "1000." reads 1000
    EXPECT_EQ(texts.rows[2][5], "18.3");     // MBA
    EXPECT_EQ(texts.rows[2][16], "5.5");     // TMAI "5.500"
}

// Two stands as HWKVR writes them: stand 3 opens with a row of age 0 and both close with
// empty periods of age 0.
std::string TwoHardwoodTables() {
    std::string text;
    AppendYtbhLine(text, 8);
    // Every row of stand 3 carries RECID 3; its last row, of age 0, is an empty period.
    for (const StandRow& r : {StandRow{0, 1, 0, 1200, 2}, StandRow{5, 2.5, 0, 1100, 3},
                              StandRow{10, 6, 10.26, 1000, 5.5}, StandRow{0, 0, 0, 0, 0}}) {
        text += YieldRowLine(r, 3) + "\r\n";
    }
    // A second YTBH line starts the next table.
    AppendYtbhLine(text, 12);
    text += YieldRowLine({15, 7, 4, 900, 6}, 0) + "\r\n" + YieldRowLine({0, 0, 0, 0, 0}, 0) + "\r\n";
    return text;
}

TEST(ReadOutputTables, KeepsEachTablesTextsAndDropsEveryRowOfAgeZero) {
    const std::string crlf = TwoHardwoodTables();
    std::string lf = crlf;
    std::erase(lf, '\r');
    // The third variant ends with blank lines, which must not make the read incomplete.
    for (const std::string& text : {crlf, lf, crlf + "\r\n\r\n"}) {
        const OutputTablesRead read = ReadOutputTables(text);
        ASSERT_TRUE(read.complete);
        ASSERT_EQ(read.tables.size(), 2u);
        const OutputTable& first = read.tables[0];
        // Unlike SingleRunTableTexts, these are the written fields trimmed of blanks, so the
        // trailing point stays.
        EXPECT_EQ(first.ytbh, "8.");  // trimmed, the model's point kept
        EXPECT_EQ(first.recid, "3");  // from the dropped row of age 0
        ASSERT_EQ(first.rows.size(), 2u);
        // These rows keep RECID at index 0, so each field sits one past its ParseYieldTable index:
        // SAGE 1, MDBH 3, TF 8, TMAI 17.
        EXPECT_EQ(first.rows[0][0], "3");
        EXPECT_EQ(first.rows[0][1], "5.");
        EXPECT_EQ(first.rows[1][3], "10.3");    // MDBH as written
        EXPECT_EQ(first.rows[1][8], "1000.");   // TF
        EXPECT_EQ(first.rows[1][17], "5.500");  // TMAI
        const OutputTable& second = read.tables[1];
        EXPECT_EQ(second.ytbh, "12.");
        EXPECT_EQ(second.recid, "0");
        ASSERT_EQ(second.rows.size(), 1u);
        const std::string line = YieldRowLine({15, 7, 4, 900, 6});
        // CSMAI is the last field, so the text after the line's last blank is its written form;
        // with RECID it is index 25.
        EXPECT_EQ(second.rows[0][25], line.substr(line.find_last_of(' ') + 1));  // CSMAI
    }
}

TEST(ReadOutputTables, StopsAtWhatIsNotAWholeTable) {
    // A YTBH line is ten characters, right-aligned, as the fixture writes it.
    const std::string ytbh = "        8.\r\n";
    const std::string row = YieldRowLine({5, 1, 0, 900, 2}, 1) + "\r\n";
    struct Case {
        const char* what;
        std::string text;
        bool complete;
        YieldTableProblem problem;
        std::size_t line;
    };
    const Case cases[] = {
        {"empty file", "", true, YieldTableProblem::Empty, 0},
        {"only line ends", "\r\n\r\n", true, YieldTableProblem::Empty, 0},
        {"a row before any table", row + ytbh + row, false, YieldTableProblem::NotNumeric, 1},
        {"ends after a YTBH line", ytbh + row + ytbh, false, YieldTableProblem::Truncated, 3},
        {"a table without rows", ytbh + ytbh + row, false, YieldTableProblem::Truncated, 2},
        {"a row cut short", ytbh + row.substr(0, 120) + "\r\n", false, YieldTableProblem::Truncated, 2},
        {"a RECID that is no number", ytbh + "*" + row.substr(1), false,
         YieldTableProblem::NotNumeric, 2},
        {"a console message", "Segmentation fault (core dumped)\n", false,
         YieldTableProblem::NotNumeric, 1},
    };
    for (const Case& c : cases) {
        const OutputTablesRead read = ReadOutputTables(c.text);
        EXPECT_EQ(read.complete, c.complete) << c.what;
        // Problem and line are checked only for an incomplete read; a complete read of empty input
        // must hold no tables.
        if (!c.complete) {
            EXPECT_EQ(read.problem, c.problem) << c.what;
            EXPECT_EQ(read.problemLine, c.line) << c.what;
        } else {
            EXPECT_TRUE(read.tables.empty()) << c.what;
        }
    }
}

// A console as the models write it: the files, then per stand its "ERROR..." lines, a blank
// line (SWKVR) and its RECID. A stand is refused when its lines hold a refusal; the INPT05
// warning alone, or a line of another kind, leaves it simulated.
TEST(ConsoleRefusalReasons, ListsTheRefusedStandsWithTheirReasonsAsSentences) {
    // A stand's ERROR lines come before its RECID line. Stand 2 has INPT05 and INPT04, and stand 4
    // has INPT05 alone. Stand 19 has an ERROR line without an INPT code, so stands 0, 4 and 19 are
    // left out of the map.
    const std::string console =
        " Path file opened\n /tmp/x/_SOFT.TMP   \n /tmp/x/_SOFTOUT.TMP   \n Input file opened\n"
        " Output file opened\n"
        "                                  \n 0\n"
        " ERROR... INPT04 (Input site index/land capability class)\n"
        "                                  \n 1\n"
        " ERROR... INPT05 (Input number of stems/spacing)\n"
        " ERROR... INPT04 (Input site index/land capability class)\n"
        "                                  \n 2\n"
        " ERROR... INPT06 (Input STK% outside the model's range)\n"
        "                                  \n 3\n"
        " ERROR... INPT05 (Input number of stems/spacing)\n"
        "                                  \n 4\n"
        " ERROR... INPT06 (Input T1IBA outside the model's range)\n 17\n"
        " ERROR... INPT03 (Input species code)\n -18\n"
        " ERROR... T1IBA outside 0 to 100 %\n 19\n"
        " Input file closed.\n Output file closed.\n Program is complete.\n";
    // INPT04's sentence; for stand 2 the INPT05 sentence comes first, in the order its lines
    // appear.
    const std::string site =
        "The model has no site curve for the stand's site index or Land Capability class that reaches breast "
        "height in time.";
    // The INPT06 sentence follows the field named in its parentheses, so STK% and T1IBA give
    // different ranges.
    const std::map<std::string, std::string> expected = {
        {"1", site},
        {"2", "The plantation has no number of stems and no usable spacing. " + site},
        {"3", "The Stocking Index lies outside the range the model covers: more than 0% up to 100%."},
        {"17", "The Basal Area Reduction of treatment #1 lies outside the range the model covers: 0 to less than "
               "100 percent."},
        {"-18", "The model has no species of the stand's species code."},
    };
    EXPECT_EQ(ConsoleRefusalReasons(console), expected);
    EXPECT_EQ(ConsoleRefusalReason(console, "3"), expected.at("3"));
    // A stand that was not refused, like an empty console, gives nullopt rather than an empty
    // string.
    EXPECT_EQ(ConsoleRefusalReason(console, "0"), std::nullopt);
    EXPECT_EQ(ConsoleRefusalReason(console, "4"), std::nullopt);
    EXPECT_EQ(ConsoleRefusalReason("", "0"), std::nullopt);
    // A path of digits before the stands is no RECID; CR LF line ends read alike.
    EXPECT_TRUE(ConsoleRefusalReasons(" Path file opened\r\n 12\r\n ERROR... INPT04 (x)\r\n").empty());
    // Here the ERROR line and RECID come after "Output file opened" and are read as stand 0,
    // unlike the digits after "Path file opened" above.
    EXPECT_EQ(ConsoleRefusalReason(" Output file opened\r\n ERROR... INPT04 (Input site index/land capability class)\r\n 0\r\n", "0"),
              site);
}

}  // namespace
}  // namespace kvr
