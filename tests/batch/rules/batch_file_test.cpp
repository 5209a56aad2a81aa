#include "batch_file.h"

#include "batch_test_data.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

using test::BatchTestData;
using test::kPlot7;
using test::kRedOak;
using test::kWhiteSpruce;

// The header of a file as the program writes it, with `outputLine` as its line 12.
std::string Header(const std::string& outputLine) { return BatchFileText(outputLine, {}); }

TEST(BatchFile, IsWrittenByteForByteAsTheGoldenFiles) {
    EXPECT_EQ(Header("output default txt"), BatchTestData("new_txt.kvb"));
    EXPECT_EQ(BatchFileText("output /reports/stands 2026.html", {kPlot7, kRedOak, kWhiteSpruce}),
              BatchTestData("saved.kvb"));
}

TEST(BatchFile, LoadingASavedFileGivesBackTheSameSequencesAndASecondSaveTheSameBytes) {
    const std::string saved = BatchTestData("saved.kvb");
    const BatchFileContents read = ReadBatchFile(saved);
    EXPECT_EQ(read.output, "/reports/stands 2026.html");
    EXPECT_FALSE(read.autorun);
    EXPECT_EQ(read.firstUnreadableLine, 0);
    ASSERT_EQ(read.sequences.size(), 3u);
    EXPECT_EQ(read.sequences[0], kPlot7);
    EXPECT_EQ(read.plotLabels, (std::vector<std::string>{"Plot7", " ", " "}));
    EXPECT_EQ(read.listTexts[1],
              " \tIM   NAT\t\tRe Oa:100%        LC:4    \tDBH:14        CT (DBH 8):30%");
    EXPECT_EQ(BatchFileText("output " + *read.output, read.sequences), saved);
}

TEST(BatchFile, ReadsTheReportAndAutorunSettingsOnlyAtTheirPlaces) {
    struct Case {
        const char* what;
        std::string file;
        std::optional<std::string> output;
        bool autorun;
    };
    const std::string header = Header("output default txt");
    auto withLines = [&](const std::string& output, const std::string& autorun) {
        std::string file = header;
        file.replace(file.find("output default txt"), 18, output);
        file.replace(file.find("autorun false"), 13, autorun);
        return file;
    };
    std::string comma = header;
    comma.replace(comma.find("# New Batch file created..."), 27, "# New Batch file, 2 plots");
    const Case cases[] = {
        {"the program's own header", header, "default txt", false},
        {"autorun True", withLines("output default html", "autorun True"), "default html", true},
        {"autorun TRUE", withLines("OUTPUT   Default  ", "autorun TRUE"), "Default", true},
        {"autorun true", withLines("output /d/rep/out.htm", "Autorun true"), "/d/rep/out.htm", true},
        {"autorun false", withLines("output default", "autorun false"), "default", false},
        {"no output line at its place", withLines("# output default html", "autorun yes, true"), std::nullopt,
         false},
        {"a comma in line 2 moves both settings away", comma, std::nullopt, false},
    };
    for (const Case& c : cases) {
        const BatchFileContents read = ReadBatchFile(c.file);
        EXPECT_EQ(read.output, c.output) << c.what;
        EXPECT_EQ(read.autorun, c.autorun) << c.what;
    }
    // "autorun yes, true": the comma ends the item before "true".
}

TEST(BatchFile, TheDefaultReportIsTheBatchFilesOwnNameAndIsWrittenAsDefaultOnlyThen) {
    struct Case {
        const char* setting;
        const char* path;
        std::optional<bool> html;
    };
    const Case settings[] = {
        {"default", "/runs/stand.txt", false},
        {"default txt", "/runs/stand.txt", false},
        {"default html", "/runs/stand.html", true},
        {"Default", "Default", std::nullopt},
        {"/d/rep/out.htm", "/d/rep/out.htm", std::nullopt},
    };
    for (const Case& c : settings) {
        const ReportSetting setting = ReportSettingOf(c.setting, "/runs/stand.kvb");
        EXPECT_EQ(setting.path, c.path) << c.setting;
        EXPECT_EQ(setting.html, c.html) << c.setting;
    }
    // Points in folder names are not the file's extension.
    EXPECT_EQ(DefaultReportPath("/my.runs/stand", false), "/my.runs/stand.txt");
    EXPECT_EQ(DefaultReportPath("/my.runs/stand.v2.kvb", true), "/my.runs/stand.v2.html");

    struct SaveCase {
        const char* batchPath;
        const char* reportPath;
        const char* line;
    };
    const SaveCase saves[] = {
        {"/runs/stand.kvb", "/runs/stand.txt", "output default txt"},
        {"/runs/stand.kvb", "/runs/stand.html", "output default html"},
        // Loading "default" would turn these into /runs/stand.txt: they are kept as paths.
        {"/runs/stand.kvb", "/runs/stand.htm", "output /runs/stand.htm"},
        {"/runs/stand.kvb", "/runs/stand.TXT", "output /runs/stand.TXT"},
        {"/runs/stand.kvb", "/out/stand.html", "output /out/stand.html"},
        {"/my.runs/stand", "/my.txt", "output /my.txt"},
        {"/my.runs/stand", "/my.runs/stand.txt", "output default txt"},
    };
    for (const SaveCase& c : saves) EXPECT_EQ(BatchOutputLine(c.batchPath, c.reportPath), c.line) << c.reportPath;
}

TEST(BatchFile, SequencesAreFoundByTheirWoodTypeAndEveryOtherLineIsNamed) {
    const std::string file = Header("output default txt") +
                             "S\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t\r\n"  // line 18
                             "\r\n"
                             "a\tb\r\n"
                             "p1\th\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0\t30\t25\t0\t100\t\r\n"  // 21
                             "# note\r\n"                                                                // 22
                             "P2\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t0\t0\t0\t0\t0\t0\t100\r\n"   // 23
                             "P3\tH\tN\tN\tRO\t4\r\n";                                                  // 24
    const BatchFileContents read = ReadBatchFile(file);
    ASSERT_EQ(read.sequences.size(), 3u);
    EXPECT_EQ(read.sequences[0], " \tS\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t");
    EXPECT_EQ(read.plotLabels, (std::vector<std::string>{" ", "p1", "P2"}));
    // The blank line is no line of the user's; "a TAB b", the comment and the short line each
    // are, and a save gives them back.
    EXPECT_EQ(read.firstUnreadableLine, 20);
    EXPECT_EQ(read.unreadableLines, 3);
    EXPECT_FALSE(read.tooManySequences);

    // A label that reads as a wood type stays a label: the wood type stands behind it.
    for (const std::string label : {"S", "h"}) {
        const std::string line = label + "\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0\t30\t25\t0\t100\t";
        const BatchFileContents labelled = ReadBatchFile(Header("output default txt") + line + "\r\n");
        ASSERT_EQ(labelled.sequences.size(), 1u) << label;
        EXPECT_EQ(labelled.sequences[0], line);
        EXPECT_EQ(labelled.plotLabels[0], label);
        EXPECT_EQ(labelled.listTexts[0].substr(0, 10), label + "\tIM   NAT");
    }

    // A file without "sequences:" reads every item as a possible sequence: the header lines
    // are named, the sequence still loads.
    const BatchFileContents headerless =
        ReadBatchFile("# just a note\r\n\tS\tY\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t\r\n");
    ASSERT_EQ(headerless.sequences.size(), 1u);
    EXPECT_EQ(headerless.sequences[0].substr(0, 4), " \tS\t");
    EXPECT_EQ(headerless.plotLabels[0], " ");
    EXPECT_EQ(headerless.firstUnreadableLine, 1);
}

TEST(BatchFile, TheListStopsAtItsLimitAndASaveKeepsTheSequencesBehindIt) {
    std::string file = Header("output default txt");
    for (std::size_t i = 0; i <= kMaxSequences; ++i) file += std::string(kRedOak) + "\r\n";
    file += "# the last note\r\n";
    const BatchFileContents read = ReadBatchFile(file);
    EXPECT_EQ(read.sequences.size(), kMaxSequences);
    EXPECT_TRUE(read.tooManySequences);
    EXPECT_EQ(read.unreadableLines, 1);  // the note; the sequence behind the limit is readable
    ASSERT_EQ(read.leftOut.size(), 2u);
    EXPECT_EQ(read.leftOut[0].text, kRedOak);
    EXPECT_EQ(read.leftOut[0].before, kMaxSequences);
    EXPECT_EQ(BatchFileText("output default txt", read.sequences, read.leftOut), file);
}

// Every line among the sequences that the list cannot show is named with why, counted, and
// kept with its place: saving the list gives back the file's bytes. A mistyped wood type once
// vanished without a word, and the next save deleted the line.
TEST(BatchFile, ALineTheListCannotShowIsNamedCountedAndSavedBackInItsPlace) {
    struct Case {
        const char* what;
        std::string line;
        std::string reason;
    };
    const std::string record = "Y\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t";
    const Case cases[] = {
        {"wood type X behind a label", "P9\tX\t" + record, "its wood type \"X\" is neither S nor H"},
        {"wood type Soft behind an empty label", "\tSoft\t" + record, "its wood type \"Soft\" is neither S nor H"},
        {"wood type X without a label", "X\t" + record, "its wood type \"X\" is neither S nor H"},
        {"a label without its trailing TAB", "P9\tsw\t" + record.substr(0, record.size() - 1),
         "its wood type \"sw\" is neither S nor H"},
        {"no wood type at all", "P9\t\t" + record, "its wood type (S or H) is missing"},
        {"too few fields", "P3\tH\tN\tN\tRO\t4", "it has 6 of the 20 fields of a sequence"},
        {"too few fields without a label", "H\tN\tN\tRO\t4\t", "it has 6 of the 20 fields of a sequence"},
        {"a comment", "# moved to the north block", "it holds no fields separated by TABs"},
        {"a comment with blanks in front", "   # note", "it holds no fields separated by TABs"},
        {"two fields", "a\tb", "it has no wood type (S or H) in its first two fields"},
        {"a decimal comma", "P9\tS\tY\tY\tWS\t5\t0,0\t1\t0.0\t0.0\t60\t0.0\t0\t0\t0\t0\t0\t0\t0\t100\t",
         "it holds a comma, which cuts a sequence short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = BatchFileText("output default txt", {kPlot7, c.line, kRedOak});
        const BatchFileContents read = ReadBatchFile(file);
        EXPECT_EQ(read.sequences, (std::vector<std::string>{kPlot7, kRedOak}));
        EXPECT_EQ(read.sequenceLines, (std::vector<int>{18, 20}));
        EXPECT_EQ(read.firstUnreadableLine, 19);
        EXPECT_EQ(read.firstUnreadableReason, c.reason);
        EXPECT_EQ(read.unreadableLines, 1);
        ASSERT_EQ(read.leftOut.size(), 1u);
        EXPECT_EQ(read.leftOut[0].line, 19);
        EXPECT_EQ(read.leftOut[0].before, 1u);
        EXPECT_EQ(BatchFileText("output default txt", read.sequences, read.leftOut), file);
    }

    // Each line counts once, however many items a comma makes of it, and the first is named.
    const std::string file = BatchFileText(
        "output default txt", {"P1\tX\t" + record, kPlot7, "\tSoft\t" + record, "# a, b, c", kRedOak});
    const BatchFileContents read = ReadBatchFile(file);
    EXPECT_EQ(read.sequences.size(), 2u);
    EXPECT_EQ(read.unreadableLines, 3);
    EXPECT_EQ(read.firstUnreadableLine, 18);
    ASSERT_EQ(read.leftOut.size(), 3u);
    EXPECT_EQ(read.leftOut[0].before, 0u);
    EXPECT_EQ(read.leftOut[2].text, "# a, b, c");
    EXPECT_EQ(BatchFileText("output default txt", read.sequences, read.leftOut), file);

    // Items behind "sequences:" on its own line: what follows it there is kept.
    const BatchFileContents sameLine = ReadBatchFile("sequences:, oops\r\n" + std::string(kRedOak) + "\r\n");
    ASSERT_EQ(sameLine.leftOut.size(), 1u);
    EXPECT_EQ(sameLine.leftOut[0].text, "oops");
    EXPECT_EQ(sameLine.sequences.size(), 1u);
}

// A note the user typed behind the fields of a sequence, on its line, is part of the sequence
// as the list stores it: the list shows the sequence, and a save writes the note back.
TEST(BatchFile, ANoteBehindASequencesFieldsStaysWithTheSequence) {
    for (const std::string note : {"# qa note", "\t# qa note", " # qa note"}) {
        SCOPED_TRACE(note);
        const std::string file = BatchFileText("output default txt", {kPlot7, kRedOak + note, kWhiteSpruce});
        const BatchFileContents read = ReadBatchFile(file);
        EXPECT_EQ(read.sequences, (std::vector<std::string>{kPlot7, kRedOak + note, kWhiteSpruce}));
        EXPECT_TRUE(read.leftOut.empty());
        EXPECT_EQ(BatchFileText("output default txt", read.sequences, read.leftOut, read.headerNotes), file);
    }
}

// Comments the user added to the header survive a save: behind the two settings, where none
// of them can move a setting from its place.
TEST(BatchFile, TheUsersOwnHeaderLinesAreKeptBehindTheSettings) {
    const std::string note = "# North block, cruised 2026";
    std::string file = BatchFileText("output default txt", {kPlot7, kRedOak});
    file.insert(file.find("# Fields appear"), note + "\r\n\r\n");
    const BatchFileContents read = ReadBatchFile(file);
    EXPECT_EQ(read.output, "default txt");
    EXPECT_EQ(read.headerNotes, std::vector<std::string>{note});
    EXPECT_TRUE(read.leftOut.empty());
    // The blank line is not kept; every other byte is.
    std::string withoutBlank = file;
    withoutBlank.erase(withoutBlank.find(note) + note.size(), 2);
    EXPECT_EQ(BatchFileText("output default txt", read.sequences, read.leftOut, read.headerNotes), withoutBlank);

    // A note on top moves the settings from their places: they are not read, and the save,
    // which writes its own, puts the note behind them.
    const std::string top = "# North block, 2 plots";
    const BatchFileContents moved = ReadBatchFile(top + "\r\n" + BatchFileText("output default html", {kPlot7}));
    EXPECT_FALSE(moved.output);
    EXPECT_EQ(moved.headerNotes, std::vector<std::string>{top});
    const std::string saved = BatchFileText("output default txt", moved.sequences, moved.leftOut, moved.headerNotes);
    const BatchFileContents again = ReadBatchFile(saved);
    EXPECT_EQ(again.output, "default txt");
    EXPECT_EQ(again.headerNotes, std::vector<std::string>{top});
    EXPECT_EQ(again.sequences, std::vector<std::string>{kPlot7});
}

// A copy of a header line the save writes, added by the user (a rule of "#" framing a note),
// is the user's line: a save keeps it with the note, and a second save gives the same bytes.
TEST(BatchFile, ACopyOfAProgramHeaderLineTheUserAddedIsKept) {
    const std::string rule(52, '#');
    const std::string framed = rule + "\r\n# qa note\r\n" + rule + "\r\n";
    std::string file = BatchFileText("output default txt", {kPlot7});
    file.insert(file.find("# Fields appear"), framed);
    const BatchFileContents read = ReadBatchFile(file);
    EXPECT_EQ(read.output, "default txt");
    EXPECT_EQ(read.headerNotes, (std::vector<std::string>{rule, "# qa note", rule}));
    const std::string saved = BatchFileText("output default txt", read.sequences, read.leftOut, read.headerNotes);
    EXPECT_EQ(saved, file);
    const BatchFileContents again = ReadBatchFile(saved);
    EXPECT_EQ(BatchFileText("output default txt", again.sequences, again.leftOut, again.headerNotes), saved);
}

TEST(BatchFile, ItemsEndAtCommasAndLineEndsAndKnowTheirLine) {
    const std::vector<BatchItem> items = ReadBatchItems("a, b\r\n\r\n  c,\nd\re");
    const std::vector<std::pair<std::string, int>> expected = {
        {"a", 1}, {"b", 1}, {"", 2}, {"c", 3}, {"", 3}, {"d", 4}, {"e", 5}};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].first) << i;
        EXPECT_EQ(items[i].line, expected[i].second) << i;
    }
    EXPECT_TRUE(ReadBatchItems("").empty());
}

TEST(BatchFile, AnAppendedSequenceStartsOnALineOfItsOwn) {
    const std::string record = "Y\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t";
    EXPECT_EQ(AppendedSequenceBytes("", "S", record), "\tS\t" + record + "\r\n");
    EXPECT_EQ(AppendedSequenceBytes("sequences:\r\n", "S", record), "\tS\t" + record + "\r\n");
    EXPECT_EQ(AppendedSequenceBytes("sequences:\n", "H", record), "\tH\t" + record + "\r\n");
    EXPECT_EQ(AppendedSequenceBytes(std::string(kRedOak), "S", record), "\r\n\tS\t" + record + "\r\n");
}

}  // namespace
}  // namespace kvr
