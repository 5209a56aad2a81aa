// Where a batch run may write its report, judged on real files: never over the batch file,
// however the path names it, and over an existing file without asking only when it is an
// earlier batch report.
#include "report_target.h"

#include "batch_test_data.h"
#include "html_report_head.h"
#include "report_lines.h"
#include "single_run_report.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace kvr {
namespace {

namespace fs = std::filesystem;
using test::BatchTestData;

std::string ReplacedCrLf(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
}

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

// A single-run report of `rows` rows of a softwood stand, as the results window saves it.
SingleRunResults SingleRun(std::size_t rows) {
    SingleRunResults results;
    results.ytbhCaption = "7 Years from Stump to Breast Height";
    results.ytbhValue = "7";
    results.paramLine = "0\tS\tY\tN\tRS\t6\t0.0\t2500\t2.0\t2.0\t70\t0.0\t25.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t";
    for (std::size_t i = 0; i < rows; ++i) {
        YieldRowTexts row;
        row.fill("1.5");
        row[0] = std::to_string(10 * (i + 1));
        results.rows.push_back(row);
    }
    return results;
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
    const std::string batchHtml = BatchTestData("mixed_batch.html");  // written by the runner
    std::string noStand;  // the runner's HTML report of a batch that made no table
    ReportWrite(noStand, htmlHead);
    ReportWrite(noStand, kHtmlDocumentEnd);
    const ReportStamp stamp{"1.0.0", "December 15, 2026"};
    const std::string singleHtml = SingleRunHtmlReport(SingleRun(3), true, stamp, ModelKind::Softwood).text;
    const std::string longSingleHtml = SingleRunHtmlReport(SingleRun(40), false, stamp, ModelKind::Softwood).text;
    ASSERT_GT(batchHtml.size(), 8192u);
    ASSERT_GT(longSingleHtml.size(), 8192u);
    const Case cases[] = {
        {"no file yet", "", false, ReportTarget::NewFile},
        {"an empty file", "", true, ReportTarget::NewFile},
        {"a text report", textHead + "\r\n# Plot # 1\tS\r\n", true, ReportTarget::BatchReport},
        {"a text report of no sequence", textHead + "\r\n", true, ReportTarget::BatchReport},
        {"a text report with LF line ends", textHead + "\n", true, ReportTarget::BatchReport},
        {"an HTML report", batchHtml, true, ReportTarget::BatchReport},
        {"an HTML report of no stand", noStand, true, ReportTarget::BatchReport},
        {"an HTML report with LF line ends", ReplacedCrLf(batchHtml), true, ReportTarget::BatchReport},
        // A single-run report starts as a batch report does (the HTML one), or with the same
        // labels; the user keeps it unless he says otherwise.
        {"a single-run HTML report", singleHtml, true, ReportTarget::OtherFile},
        {"a long single-run HTML report", longSingleHtml, true, ReportTarget::OtherFile},
        {"a single-run text report", SingleRunTextReport(SingleRun(3)), true, ReportTarget::OtherFile},
        {"an HTML report cut short", batchHtml.substr(0, batchHtml.size() / 2), true, ReportTarget::OtherFile},
        {"an HTML report with a note behind it", batchHtml + "notes\r\n", true, ReportTarget::OtherFile},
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
