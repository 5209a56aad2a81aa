// Where a batch run may write its report, judged on real files: never over the batch file,
// however the path names it, and over an existing file without asking only when it is an
// earlier batch report.
#include "report_target.h"

#include "html_report_head.h"
#include "report_lines.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kvr {
namespace {

namespace fs = std::filesystem;

class ReportTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own for this process: the tests run in parallel.
        dir = fs::temp_directory_path() / ("kvr_report_target_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        batch = Write("plots.txt", "####################################################\r\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }

    fs::path dir;
    std::string batch;
};

TEST_F(ReportTargetTest, TheBatchFileItselfIsRefusedHoweverThePathNamesIt) {
    fs::create_symlink(dir / "plots.txt", dir / "link.txt");
    fs::create_hard_link(dir / "plots.txt", dir / "hard.txt");
    fs::create_directories(dir / "sub");
    const std::string names[] = {
        batch,
        (dir / "." / "plots.txt").string(),
        (dir / "sub" / ".." / "plots.txt").string(),
        (dir / "link.txt").string(),
        (dir / "hard.txt").string(),
    };
    for (const std::string& report : names) {
        EXPECT_EQ(ReportTargetOf(report, {batch}), ReportTarget::BatchFile) << report;
        // Named by the batch file's other path (the one last saved) just as well.
        EXPECT_EQ(ReportTargetOf(report, {"", (dir / "link.txt").string()}), ReportTarget::BatchFile) << report;
    }
    // A path relative to the working folder, as "./x".
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    EXPECT_EQ(ReportTargetOf("./plots.txt", {batch}), ReportTarget::BatchFile);
    EXPECT_EQ(ReportTargetOf(batch, {"plots.txt"}), ReportTarget::BatchFile);
    fs::current_path(before);
}

TEST_F(ReportTargetTest, AnExistingFileIsReplacedWithoutAskingOnlyWhenItIsABatchReport) {
    struct Case {
        const char* what;
        std::string bytes;  // nothing written when empty and `exists` is false
        bool exists;
        ReportTarget target;
    };
    const std::string textHead = BatchTextHeadLine();
    const std::string htmlHead = BatchGetHTMLHeader(true);
    const Case cases[] = {
        {"no file yet", "", false, ReportTarget::NewFile},
        {"an empty file", "", true, ReportTarget::NewFile},
        {"a text report", textHead + "\r\n# Plot # 1\tS\r\n", true, ReportTarget::BatchReport},
        {"a text report of no sequence", textHead + "\r\n", true, ReportTarget::BatchReport},
        {"a text report with LF line ends", textHead + "\n", true, ReportTarget::BatchReport},
        {"an HTML report", htmlHead + "</BODY>\r\n</HTML>\r\n", true, ReportTarget::BatchReport},
        {"a letter", "Dear forester,\r\n", true, ReportTarget::OtherFile},
        {"a report head further down", "notes\r\n" + textHead + "\r\n", true, ReportTarget::OtherFile},
        {"a head with more behind it on its line", textHead + " x\r\n", true, ReportTarget::OtherFile},
        {"one long line", std::string(10000, 'x'), true, ReportTarget::OtherFile},
        {"another batch file", "####################################################\r\n", true,
         ReportTarget::OtherFile},
    };
    for (const Case& c : cases) {
        const std::string path = (dir / "report.txt").string();
        fs::remove(path);
        if (c.exists) Write("report.txt", c.bytes);
        EXPECT_EQ(ReportTargetOf(path, {batch}), c.target) << c.what;
    }
    fs::create_directories(dir / "folder");
    EXPECT_EQ(ReportTargetOf((dir / "folder").string(), {batch}), ReportTarget::NewFile)
        << "no file of the user's: the report's writer says why it cannot go there";
}

TEST(ReportPathText, AControlCharacterAnywhereIsFound) {
    struct Case {
        std::string text;
        bool control;
    };
    const Case cases[] = {
        {"/reports/stands 2026.txt", false},
        {"/reports/\xe9t\xe9.txt", false},
        {"/reports/a\r\nb.txt", true},
        {"/reports/a\nb.txt", true},
        {"/reports/a\tb.txt", true},
        {"/reports/a.txt\t", true},
        {std::string("/reports/a\0b.txt", 16), true},
        {"/reports/a\x7f.txt", true},
        {"/reports/a\x85.txt", true},  // NEL, the Latin-1 line end
        {"/reports/a\xa0.txt", false},  // a no-break space is printable
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsControlCharacter(c.text), c.control) << c.text;
}

}  // namespace
}  // namespace kvr
