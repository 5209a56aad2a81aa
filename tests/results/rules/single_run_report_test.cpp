#include "single_run_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "report_lines.h"
#include "test_data.h"

namespace kvr {
namespace {

const ReportStamp kStamp{"1.0.0", "March 05, 2026"};

using test::ReadGrid;
using test::TestData;


// A metric softwood plantation on class 6 with two commercial thinnings.
SingleRunResults MetricWithTreatments() {
    return {ReadGrid("grid_metric.txt"), "7 Years from Stump to Breast Height", "7",
            "0\tS\tY\tN\tRS\t6\t0.0\t2500\t2.0\t2.0\t70\t0.0\t25.0\t40.0\t0.0\t0.0\t30.0\t25.0\t0.0\t80\t"};
}

// An imperial natural hardwood stand with site index 60, run to a DBH, without treatments.
SingleRunResults ImperialWithoutTreatments() {
    return {ReadGrid("grid_imperial.txt"), "9 Years from Stump to Breast Height", "9",
            "0\tH\tN\tY\tRO\t0\t60\t1\t0.0\t0.0\t0\t12.5\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t70\t"};
}

// The text report writes the grid's values as they stand (no whole numbers), each field
// right-aligned and widened only on the line whose value is longer.
TEST(SingleRunTextReport, MatchesTheGoldenFiles) {
    EXPECT_EQ(SingleRunTextReport(MetricWithTreatments()), TestData("metric_treatments.txt"));
    EXPECT_EQ(SingleRunTextReport(ImperialWithoutTreatments()), TestData("imperial_no_treatments.txt"));
}

// The HTML report: metric captions, a plantation, a class and two thinnings without
// gridlines; imperial captions, natural regeneration, a site index and no thinnings with
// gridlines. Integer columns become whole numbers.
TEST(SingleRunHtmlReport, MatchesTheGoldenFiles) {
    const HtmlReport metric = SingleRunHtmlReport(MetricWithTreatments(), false, kStamp, ModelKind::Hardwood);
    EXPECT_EQ(metric.text, TestData("metric_treatments.html"));
    EXPECT_EQ(metric.speciesTable, ModelKind::Softwood);
    const HtmlReport imperial =
        SingleRunHtmlReport(ImperialWithoutTreatments(), true, kStamp, ModelKind::Softwood);
    EXPECT_EQ(imperial.text, TestData("imperial_no_treatments.html"));
    EXPECT_EQ(imperial.speciesTable, ModelKind::Hardwood);
}

TEST(SingleRunTextReport, KeepsTheParameterLineWithItsFinalTab) {
    SingleRunResults results = MetricWithTreatments();
    results.rows.clear();
    std::string report = SingleRunTextReport(results);
    std::istringstream lines(report);
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, "S\tY\tN\tRS\t6\t0.0\t2500\t2.0\t2.0\t70\t0.0\t25.0\t40.0\t0.0\t0.0\t30.0\t25.0\t0.0\t80\t\r");
    std::getline(lines, line);
    std::getline(lines, line);
    EXPECT_EQ(line, "YTBH: 7 Years from Stump to Breast Height\r");

    results.paramLine = "no tab here";
    EXPECT_NE(SingleRunTextReport(results).find("\r\nno tab here\r\n"), std::string::npos);
}

TEST(SingleRunHtmlReport, WithoutValueRowsHoldsTheHeadsAndTheClosingLines) {
    SingleRunResults results = MetricWithTreatments();
    results.rows.clear();
    std::string report = SingleRunHtmlReport(results, false, kStamp, ModelKind::Softwood).text;
    std::string expected = TestData("metric_treatments.html");
    expected = expected.substr(0, expected.find("  <TR class=\"data\">")) +
               "</TABLE>\r\n</BODY>\r\n</HTML>\r\n\r\n";
    EXPECT_EQ(report, expected);
}

TEST(SingleRunHtmlReport, KeepsAnOverflowMarkInAnIntegerColumn) {
    SingleRunResults results = MetricWithTreatments();
    results.rows.resize(1);
    results.rows[0][13] = "******";
    EXPECT_NE(SingleRunHtmlReport(results, false, kStamp, ModelKind::Softwood).text.find("<TD class=\"data\">******</TD>"),
              std::string::npos);
}

TEST(SingleRunHtmlReport, RefusesAParameterLineWithoutItsFields) {
    SingleRunResults results = MetricWithTreatments();
    results.paramLine = "";
    EXPECT_THROW(SingleRunHtmlReport(results, false, kStamp, ModelKind::Softwood), ReportFormatError);
}

TEST(ReportSavePath, AddsTheFilterExtensionOnlyWhenTheFileNameHasNoDot) {
    struct Case { const char* chosen; ReportFormat format; const char* path; };
    const Case cases[] = {
        {"/data/plot", ReportFormat::Text, "/data/plot.txt"},
        {"/data/plot", ReportFormat::Html, "/data/plot.html"},
        {"/data/plot.dat", ReportFormat::Text, "/data/plot.dat"},
        {"/data/table.html", ReportFormat::Text, "/data/table.html"},
        {"/home/a.b/runs/plot", ReportFormat::Text, "/home/a.b/runs/plot.txt"},
        {"/home/a.b/runs/plot", ReportFormat::Html, "/home/a.b/runs/plot.html"},
        {"plot", ReportFormat::Text, "plot.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportSavePath(c.chosen, c.format), c.path) << c.chosen;
}

}  // namespace
}  // namespace kvr
