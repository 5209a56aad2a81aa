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

TEST(BatchFile, SequencesAreFoundByTheirWoodTypeAndOddLinesAreSkippedOrNamed) {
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
    // The comment is named; the short line behind it does not hide it.
    EXPECT_EQ(read.firstUnreadableLine, 22);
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

TEST(BatchFile, LoadingStopsAtTheLimitOfTheList) {
    std::string file = Header("output default txt");
    for (std::size_t i = 0; i <= kMaxSequences; ++i) file += std::string(kRedOak) + "\r\n";
    const BatchFileContents read = ReadBatchFile(file);
    EXPECT_EQ(read.sequences.size(), kMaxSequences);
    EXPECT_TRUE(read.tooManySequences);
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
