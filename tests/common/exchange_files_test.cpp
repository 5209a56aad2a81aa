/*
 * Checks the texts KVR writes for the model runs: one tab-separated input line per record, the
 * paths file, the test for control characters in a path, and the shell run script. The last test
 * builds that script for a temporary folder whose name holds quotes, `$(...)`, backticks and a
 * semicolon, runs it with /bin/sh, and checks that the model ran in that folder, that its exit
 * status came through, and that no command hidden in the name ran.
 */
#include "exchange_files.h"
#include "plot_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace kvr {
namespace {

TEST(ModelInputLine, EndsEveryFieldWithATabAndTheLineWithCrLf) {
    PlotRecord record;
    const char* values[] = {"N", "Y", "WS", "5", "0.0", "1", "0.0", "0.0", "60",
                            "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) record.fields[i] = values[i];
    // The first argument becomes the leading field, ahead of the record's fields in order; even
    // the last field keeps its tab before the CR LF.
    EXPECT_EQ(ModelInputLine("0", record),
              "0\tN\tY\tWS\t5\t0.0\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t\r\n");
    // The name keeps the "%" of STK%, as the refusal lines in model_range_test show it.
    EXPECT_EQ(PlotFieldName(PlotField::STK), "STK%");
    EXPECT_EQ(PlotFieldName(PlotField::T1IBA), "T1IBA");
}

TEST(PathsFile, HoldsTheTwoPathsOnCrLfLines) {
    EXPECT_EQ(ExchangePath("/opt/kvr/", "_INPUT.TMP"), "/opt/kvr/_INPUT.TMP");
    EXPECT_EQ(PathsFileText("/a/_INPUT.TMP", "/a/_OUTPUT.TMP"), "/a/_INPUT.TMP\r\n/a/_OUTPUT.TMP\r\n");
}

TEST(PathsFile, PathsWithALineBreakOrAnotherControlCharacterAreFound) {
    struct Case { std::string_view path; bool control; };
    // The NUL case gives its length so that the byte after "/opt/k" counts; DEL (0x7f) counts as a
    // control character here, while "é" and the quotes do not.
    const Case cases[] = {
        {"/opt/kvr/_INPUT.TMP", false},
        {"/opt/k v'r \"é\"/_INPUT.TMP", false},  // blanks, quotes and UTF-8 are plain bytes
        {"/opt/kvr\n/tmp/x/_INPUT.TMP", true},
        {"/opt/kvr\r/_INPUT.TMP", true},
        {"/opt/k\tvr/_INPUT.TMP", true},
        {std::string_view("/opt/k\0vr", 10), true},
        {"/opt/k\x1fvr", true},
        {"/opt/k\x7fvr", true},
    };
    for (const Case& c : cases) EXPECT_EQ(HasControlCharacter(c.path), c.control) << c.path;
}

TEST(RunScript, QuotesTheFolderSoItCannotChangeWhatTheScriptDoes) {
    // A single quote ends the quoted run, is written escaped, and a new run opens: it's becomes
    // 'it'\''s'.
    EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
    EXPECT_EQ(RunScriptText("/opt/kvr", "SWKVR"),
              "#!/bin/sh\n"
              "cd -- '/opt/kvr' || exit 1\n"
              "PATH='/opt/kvr':\"$PATH\"; export PATH\n"
              "exec '/opt/kvr/SWKVR'\n"
              "exit $?\n");
}

TEST(RunScript, RunsTheModelInAFolderWithHostileCharactersAndPassesItsStatus) {
    namespace fs = std::filesystem;
    // A folder of this test program's own, so that test runs of two builds at once never share it.
    fs::path base = fs::temp_directory_path() /
                    ("kvr run'script $(touch pwned) `x`; \"q\" " + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    {
        std::ofstream model(base / "SWKVR");
        // The model writes its working folder and exits with 3, so a 0 from the shell or a 1 from
        // a failed cd cannot pass for it.
        model << "#!/bin/sh\npwd > ran.txt\nexit 3\n";
    }
    fs::permissions(base / "SWKVR", fs::perms::owner_all);
    {
        std::ofstream script(base / "_RunTMP.bat", std::ios::binary);
        script << RunScriptText(base.string(), "SWKVR");
    }
    // Starting from / means that the model can only reach `base` through the script's own cd.
    std::string command = "cd / && /bin/sh " + ShellQuote((base / "_RunTMP.bat").string());
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream ran(base / "ran.txt");
    std::string folder;
    std::getline(ran, folder);
    EXPECT_EQ(fs::path(folder), base);
    // Had the folder name been expanded, `touch pwned` would have made the file in the shell's
    // current folder; both candidate folders are checked.
    EXPECT_FALSE(fs::exists(base / "pwned"));
    EXPECT_FALSE(fs::exists("/pwned"));
    fs::remove_all(base);
}

}  // namespace
}  // namespace kvr
