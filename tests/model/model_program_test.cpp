/*
 * Runs RunModelProgram, the frame both model programs share, in a test folder that is made the
 * working directory, with a model that copies each record's RAGE and its SIB as read into a
 * one-row table. The tests check the output's byte layout, the console lines in their order, and
 * the exit status for records, input files and paths files that cannot be used. ModelOutputFile is
 * checked directly to show the old output is cut only once a first table is appended.
 * PathsFileLine's trimming is checked on its own.
 */
#include "model_program.h"

#include "exchange_files.h"
#include "model_output_file.h"
#include "program_folder_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace kvr {
namespace {

using test::ProgramFolderTest;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

// Runs the frame in a fresh folder (the working directory for the test's process) with a
// model that writes one row per record: SAGE = the record's RAGE, TDBH = its SIB.
class ModelProgramTest : public ProgramFolderTest {
protected:
    // The frame and the tests use relative names such as "_INPUT.TMP", so the folder becomes the
    // working directory; the old one is kept for TearDown.
    void SetUp() override {
        ProgramFolderTest::SetUp();
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    // The old working directory is restored before the base fixture's teardown, so the process no
    // longer works inside folder_ when that teardown runs.
    void TearDown() override {
        fs::current_path(previous_);
        ProgramFolderTest::TearDown();
    }

    // Console and error text go to temporary files, read back after the run; a null pointer
    // discards that stream.
    int Run(std::string* console = nullptr, std::string* errors = nullptr) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const int status = RunModelProgram("TEST", [](const ModelRecord& asRead, ModelRun& run) {
            ModelRecord stand = asRead;
            stand.SIB *= 2.0f;  // a model's own change must not reach the next record's nulls
            YieldRowValues row{};
            row[0] = stand.RAGE;
            row[1] = asRead.SIB;
            run.ConsoleLine("simulated");
            // A table start of 8.4 is written as "        8.", the 12-byte first line the tests
            // expect.
            run.WriteYieldTable(stand.RECID, 8.4f, &row, 1);
        }, {out, err});
        if (console) *console = Slurp(out);
        if (errors) *errors = Slurp(err);
        std::fclose(out);
        std::fclose(err);
        return status;
    }

    // The frame has written up to the end of the file, so it is rewound before reading.
    static std::string Slurp(std::FILE* f) {
        std::string text;
        std::rewind(f);
        int c;
        while ((c = std::fgetc(f)) != EOF) text += static_cast<char>(c);
        return text;
    }

    void WritePaths() {
        WriteFile(kPathsFileName.data(), PathsFileText((folder_ / "_INPUT.TMP").string(),
                                                      (folder_ / "_OUTPUT.TMP").string()));
    }

    fs::path previous_;
};

// The fields after RECID, tab-separated and ending in CR LF: SIB 4.5 and RAGE 60.
const char* kRecord = "\tN\tY\tWS\t5\t4.5\t1\t0.0\t0.0\t60\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t100\t\r\n";

TEST_F(ModelProgramTest, WritesOneTableAndTheConsoleLinesPerRecord) {
    WritePaths();
    // The second record leaves its fields empty up to the "/", so they take the first record's
    // values as read.
    WriteFile("_INPUT.TMP", std::string("3") + kRecord + "4,,,,,,,,,/\r\n");
    WriteFile("_OUTPUT.TMP", std::string(5000, 'x'));  // an older, longer output
    std::string console;
    ASSERT_EQ(Run(&console), kExitComplete);
    const std::string output = ReadFile("_OUTPUT.TMP");
    // Each table is a 12-byte first line plus one 289-byte row (287 characters and CR LF), two
    // tables in all; the 5000 old bytes are gone.
    ASSERT_EQ(output.size(), 2 * (12 + 289u));
    EXPECT_EQ(output.substr(0, 12), "        8.\r\n");
    EXPECT_EQ(output.substr(12, 32), "         3        60.        4.5");
    // The null SIB of the second record is 4.5 as read, not the model's 9.
    EXPECT_EQ(output.substr(12 + 289 + 12, 32), "         4        60.        4.5");
    const std::string input = (folder_ / "_INPUT.TMP").string();
    const std::string outputPath = (folder_ / "_OUTPUT.TMP").string();
    // Each path is echoed padded with blanks to 255 characters.
    EXPECT_EQ(console, " Path file opened\n " + input + std::string(255 - input.size(), ' ') + "\n " +
                           outputPath + std::string(255 - outputPath.size(), ' ') +
                           "\n Input file opened\n Output file opened\n simulated\n 3\n simulated\n 4\n"
                           " Input file closed.\n Output file closed.\n Program is complete.\n");
}

TEST_F(ModelProgramTest, ARunWithoutRecordsLeavesAnExistingOutputAlone) {
    WritePaths();
    WriteFile("_OUTPUT.TMP", "old tables\r\n");
    WriteFile("_INPUT.TMP", std::string("3") + kRecord);
    std::string input = ReadFile("_INPUT.TMP");
    // Without its CR LF the line is not a record, so no table is written and the old output stays.
    WriteFile("_INPUT.TMP", input.substr(0, input.size() - 2));  // no line end: not a record
    EXPECT_EQ(Run(), kExitComplete);
    EXPECT_EQ(ReadFile("_OUTPUT.TMP"), "old tables\r\n");
    fs::remove("_INPUT.TMP");
    fs::remove("_OUTPUT.TMP");
    // With no input file the output is still created, empty.
    EXPECT_EQ(Run(), kExitComplete);  // a missing input is a run without stands
    EXPECT_TRUE(fs::exists("_OUTPUT.TMP"));
    EXPECT_EQ(fs::file_size("_OUTPUT.TMP"), 0u);
}

TEST_F(ModelProgramTest, AnUnreadableValueEndsTheRunAfterTheTablesBeforeIt) {
    WritePaths();
    WriteFile("_OUTPUT.TMP", std::string(5000, 'x'));
    // "5.5" is not readable as LC, so the run ends at record 2: only record 1's table remains and
    // the old tail is cut.
    WriteFile("_INPUT.TMP", std::string("1") + kRecord + "2\tN\tY\tWS\t5.5\t0\r\n" + "3" + kRecord);
    std::string errors;
    EXPECT_EQ(Run(nullptr, &errors), kExitBadRecord);
    EXPECT_EQ(ReadFile("_OUTPUT.TMP").size(), 12 + 289u);
    EXPECT_NE(errors.find("_INPUT.TMP"), std::string::npos) << errors;
    EXPECT_NE(errors.find("record 2, field LC"), std::string::npos) << errors;
}

TEST_F(ModelProgramTest, PathsFileProblemsEndTheRunBeforeAnyFileIsOpened) {
    WriteFile("_OUTPUT.TMP", "old\r\n");
    std::string errors;
    EXPECT_EQ(Run(nullptr, &errors), kExitNoPathsFile);
    EXPECT_NE(errors.find("_PATHINF.TMP"), std::string::npos);
    // A paths file with one line lacks the output path.
    WriteFile("_PATHINF.TMP", (folder_ / "_INPUT.TMP").string() + "\r\n");
    EXPECT_EQ(Run(), kExitNoPathsFile);
    EXPECT_EQ(ReadFile("_OUTPUT.TMP"), "old\r\n");
    // An output path that names a folder cannot be opened.
    WriteFile("_PATHINF.TMP", "_INPUT.TMP\r\n" + folder_.string() + "   \r\n");
    WriteFile("_INPUT.TMP", std::string("3") + kRecord);
    // The trailing blanks are dropped, leaving the folder's path, which cannot be opened for
    // output.
    EXPECT_EQ(Run(nullptr, &errors), kExitCannotOpen);
    EXPECT_NE(errors.find(folder_.string()), std::string::npos);
}

TEST_F(ModelProgramTest, TheOutputIsCutAsSoonAsTheFirstTableIsWritten) {
    // So that a run that dies later never leaves an older run's tail behind its own tables.
    WriteFile("_OUTPUT.TMP", std::string(5000, 'x'));
    ModelOutputFile output;
    std::string error;
    ASSERT_TRUE(output.Open("_OUTPUT.TMP", error)) << error;
    // Opening alone keeps the old content.
    EXPECT_EQ(fs::file_size("_OUTPUT.TMP"), 5000u);
    output.Buffer() += "        8.\r\n";
    ASSERT_TRUE(output.TableAppended(error)) << error;
    EXPECT_EQ(fs::file_size("_OUTPUT.TMP"), 0u);
    ASSERT_TRUE(output.Close(error)) << error;
    EXPECT_EQ(ReadFile("_OUTPUT.TMP"), "        8.\r\n");
}

// A CR is dropped, a path is cut to 255 characters, and trailing blanks are removed, so an
// all-blank line gives "".
TEST(PathsFileLine, DropsTheCrCutsAt255AndDropsTrailingBlanks) {
    EXPECT_EQ(PathsFileLine("/a/_INPUT.TMP  \r"), "/a/_INPUT.TMP");
    const std::string longPath = "/" + std::string(300, 'p');
    EXPECT_EQ(PathsFileLine(longPath), longPath.substr(0, 255));
    EXPECT_EQ(PathsFileLine("   "), "");
}

}  // namespace
}  // namespace kvr
