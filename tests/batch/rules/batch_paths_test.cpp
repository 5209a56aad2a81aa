/*
 * Checks the batch path rules: which strings IsValidFileName accepts as a file name, which buttons
 * BatchButtonsFor enables from an input path, an output path and a selection flag, and how
 * WithReportExtension sets a report's extension from the HTML option. Most checks are tables of a
 * path and its expected result. The selection markers, such as kNoInputSelected and kInputError,
 * must not pass as file names. One check creates a real folder, because an existing folder is
 * refused while a file not yet made inside it passes.
 */
#include "batch_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace kvr {
namespace {

// The accented case is five bytes but fails, so the length is counted in characters, not bytes;
// after a drive prefix a colon anywhere else still fails.
TEST(IsValidFileName, NeedsMoreThanThreeCharactersNoForbiddenCharacterAndAFileName) {
    struct Case {
        const char* path;
        bool valid;
    };
    const Case cases[] = {
        {"abc", false},
        {"a.kb", true},
        {"\xC3\xA9t\xC3\xA9", false},  // three characters, five bytes
        {"C:\\any text at all", true},
        {"C:\\a:b", false},
        {"/runs/a:b.kvb", false},
        {"/runs/stand?.kvb", false},
        {"/runs/\"stand\".kvb", false},
        {"/runs/st*nd.kvb", false},
        {"/runs/st|nd.kvb", false},
        {"/runs/stand.kvb", true},
        {"runs\\stand.kvb", true},
        {"/runs/", false},
        {"/runs/..", false},
        {"/runs/.", false},
        {kNoInputSelected, false},
        {kInputError, false},
        {kNoOutputSelected, false},
        {kOutputError, false},
    };
    // Streaming the path names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(IsValidFileName(c.path), c.valid) << c.path;

    // A folder of its own for this process: the tests run in parallel.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("kvr_batch_paths_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "reports");
    // The folder exists, so the check looks at the file system and not only at the text.
    EXPECT_FALSE(IsValidFileName((dir / "reports").string()));
    EXPECT_TRUE(IsValidFileName((dir / "reports" / "new.txt").string()));
    // EXPECT does not stop the test, so the folder is removed even when a check above fails.
    std::filesystem::remove_all(dir);

    // The prefix is a letter of either case, a colon and a backslash; a digit or a forward slash
    // does not count.
    EXPECT_TRUE(HasDrivePrefix("c:\\x"));
    EXPECT_FALSE(HasDrivePrefix("1:\\x"));
    EXPECT_FALSE(HasDrivePrefix("C:/x"));
}

TEST(UpdateBatchButtons, EnablesWhatTheTwoPathsAndTheSelectionAllow) {
    const BatchButtons inputOnly = BatchButtonsFor("/runs/stand.kvb", kNoOutputSelected, false);
    EXPECT_TRUE(inputOnly.editBatBtn);
    EXPECT_TRUE(inputOnly.appendMakeBtn);
    EXPECT_FALSE(inputOnly.viewBatBtn);
    EXPECT_FALSE(inputOnly.startBtn);
    EXPECT_FALSE(inputOnly.sequenceButtons);

    const BatchButtons both = BatchButtonsFor("/runs/stand.kvb", "/runs/stand.txt", true);
    EXPECT_TRUE(both.viewBatBtn);
    EXPECT_TRUE(both.startBtn);
    EXPECT_TRUE(both.sequenceButtons);

    // The view button follows the output path alone; the edit button follows the input path.
    const BatchButtons outputOnly = BatchButtonsFor(kInputError, "/runs/stand.txt", false);
    EXPECT_FALSE(outputOnly.editBatBtn);
    EXPECT_TRUE(outputOnly.viewBatBtn);
    EXPECT_FALSE(outputOnly.startBtn);
}

TEST(ReportExtension, FollowsTheHtmlBoxWithoutTouchingFolders) {
    struct Case {
        const char* path;
        bool html;
        const char* result;
    };
    const Case cases[] = {
        {"/out/report.htm", true, "/out/report.html"},
        {"/out/report.HTML", false, "/out/report.txt"},
        {"/out/report", true, "/out/report.html"},
        {"/my.dir/report", true, "/my.dir/report.html"},
        {"/my.dir/report.txt", true, "/my.dir/report.html"},
        {"/out/report.v2.html", false, "/out/report.v2.txt"},
    };
    // Only the last path component's extension is replaced or added, so "/my.dir/report" gets
    // ".html" appended; an upper-case "HTML" is still replaced by "txt" when the box is off.
    for (const Case& c : cases) EXPECT_EQ(WithReportExtension(c.path, c.html), c.result) << c.path;

    // The extension is returned without its dot, and is empty when the last component has none.
    EXPECT_EQ(ReportExtension("/out/report.htm"), "htm");
    EXPECT_EQ(ReportExtension("/my.dir/report"), "");
    EXPECT_TRUE(IsHtmlExtension("html"));
    EXPECT_TRUE(IsHtmlExtension("htm"));
    // The comparison is case-sensitive.
    EXPECT_FALSE(IsHtmlExtension("HTML"));
    EXPECT_FALSE(IsHtmlExtension("txt"));
}

}  // namespace
}  // namespace kvr
