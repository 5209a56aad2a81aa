#include "results_window.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <functional>
#include <utility>
#include <QPointer>
#include <QTest>

#include "chart_custom.h"
#include "chart_options_window.h"
#include "chart_window.h"
#include "fake_services.h"
#include "main_window_link.h"
#include "test_data.h"

namespace kvr {
namespace {

// Pixels in the colour the chart gives its first series: the graph drew its lines.
int FirstSeriesPixels(const QImage& picture) {
    const QColor series(0x20, 0x9f, 0xdf);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            count += std::abs(c.red() - series.red()) + std::abs(c.green() - series.green()) +
                         std::abs(c.blue() - series.blue()) < 30;
        }
    }
    return count;
}

// The results window after a metric run of Red Spruce (thinned at 25, so that age repeats),
// with the chart window and the chart options' flags as a new program has them.
class ResultsGraphsTest : public ::testing::Test {
protected:
    void SetUp() override { Run(out, "grid_metric.txt", Units::Metric, "Red Spruce"); }
    void TearDown() override {
        delete LoadedChartWindow();
        ChartOptions() = {};
        TheMainWindowLink() = {};
    }

    static void Run(Output& window, const char* grid, Units unit, const char* species,
                    const char* title = "Softwood: Red Spruce     Unit: Metric") {
        window.ShowSingleRun(title, "7 Years from Stump to Breast Height", "7", "0\tS\t", test::ReadGrid(grid),
                             unit, species);
        window.hide();
    }
    static const ChartDescription& Shown() {
        EXPECT_NE(LoadedChartWindow(), nullptr);
        static const ChartDescription none;
        return LoadedChartWindow() ? LoadedChartWindow()->Description() : none;
    }

    FakePlatform fakes;
    Output out;
};

// Each button graphs its own columns and shows the chart window, whose picture holds the
// lines; the grid is left on the SAGE key cell with no wider selection.
TEST_F(ResultsGraphsTest, EachStandardButtonGraphsItsColumnsInTheChartWindow) {
    struct Case {
        CommandButton* Output::*button;
        std::vector<int> yCols;
        const char* yTitle;
    };
    const Case cases[] = {
        {&Output::graphMai, {17, 18, 19}, "M.A.I. (m³/ha/yr)"},
        {&Output::grphBa, {5, 6, 7}, "Basal Area (m²/ha)"},
        {&Output::grphCumMai, {23, 24, 25}, "Cumulative M.A.I. (m³/ha/yr)"},
        {&Output::grphCumVol, {20, 21, 22}, "Cumulative Vol (m³/ha)"},
        {&Output::grphDiameter, {2, 3, 4}, "Diameter (cm)"},
        {&Output::grphFrequency, {8, 9, 10}, "Frequency (trees/ha)"},
        {&Output::grphHeight, {11, 12, 13}, "Height (m)"},
        {&Output::grphVolume, {14, 15, 16}, "Volume (m³/ha)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yTitle);
        out.Table->SetRow(4);
        out.Table->SetCol(6);
        out.Table->SetColSel(9);
        (out.*c.button)->click();
        EXPECT_EQ(out.Graph().XCol, 1);
        EXPECT_EQ(out.Graph().YCols, c.yCols);
        ASSERT_NE(LoadedChartWindow(), nullptr);
        EXPECT_TRUE(LoadedChartWindow()->isVisible());
        EXPECT_EQ(Shown().yAxis.title, c.yTitle);
        EXPECT_EQ(Shown().data.RowCount(), 5);
        const QImage picture = ChartPicture(Shown(), QSize(500, 400));
        EXPECT_GT(FirstSeriesPixels(picture), 100);
        EXPECT_EQ(out.Table->Row(), 1);
        EXPECT_EQ(out.Table->Col(), 1);
        EXPECT_EQ(out.Table->ColSel(), 1);
    }
    EXPECT_TRUE(fakes.messages.shown.empty());
}

// A person may switch units or species after the run: the graphs keep the run's.
TEST_F(ResultsGraphsTest, TitlesComeFromTheRunNotFromWhatTheStepsShowNow) {
    Output imperial;
    Run(imperial, "grid_imperial.txt", Units::Imperial, "Red Oak");
    TheMainWindowLink().unitSystem = [] { return Units::Metric; };
    imperial.grphDiameter->click();
    EXPECT_EQ(Shown().title.text, "Red Oak : Diameter (in) vs Age (years)");
    EXPECT_EQ(Shown().yAxis.title, "Diameter (in)");

    std::string title;
    imperial.GraphCustom("SAGE,TVOL,SVOL", title);
    EXPECT_EQ(title, "Volume (ft³/acre) SVOL (fbm/acre)");
    EXPECT_EQ(Shown().title.text, "Red Oak : Volume (ft³/acre) SVOL (fbm/acre) vs Age (years)");
}

TEST_F(ResultsGraphsTest, GraphSelectedColumnsTakesTheHighlightedRangeAgainstAge) {
    out.Table->SetRow(1);
    out.Table->SetCol(1);
    out.btnGrphCol->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kHighlightColumnMessage);
    EXPECT_EQ(LoadedChartWindow(), nullptr) << "no graph, no chart window";

    out.Table->SetCol(5);
    out.Table->SetColSel(1);
    out.btnGrphCol->click();
    EXPECT_EQ(out.Graph().YCols, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(Shown().yAxis.title, "TDBH/MDBH/SDBH/TBA");
    EXPECT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(out.Table->ColSel(), 1);
}

TEST_F(ResultsGraphsTest, AListOfOneKeyIsNothingToGraph) {
    std::string title;
    out.GraphCustom("SAGE", title);
    ASSERT_EQ(fakes.messages.shown.size(), 1u);
    EXPECT_EQ(fakes.messages.shown[0].text, kNothingToGraphMessage);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageIcon::None);
    EXPECT_EQ(LoadedChartWindow(), nullptr);
}

// Bars leave the grid in the last value row of the X column; lines bring back the same graph.
TEST_F(ResultsGraphsTest, BarsAndLinesThroughTheChartWindowButtons) {
    out.grphHeight->click();
    const ChartDescription lines = Shown();
    out.BarGraph();
    EXPECT_FALSE(Shown().LineMode());
    EXPECT_EQ(Shown().data.rowLabels, (std::vector<std::string>{"15", "20", "25", "25", "30"}));
    EXPECT_EQ(Shown().title.text, lines.title.text);
    EXPECT_EQ(out.Table->Row(), 6);
    EXPECT_EQ(out.Table->Col(), 1);
    out.LineGraph();
    EXPECT_TRUE(Shown().LineMode());
    EXPECT_EQ(Shown().data.values, lines.data.values);
    EXPECT_EQ(Shown().yAxis.title, lines.yAxis.title);
}

// Line and Bar redraw the graph the chart shows: a later run that replaced the table (after
// the results window was closed) does not mix its values under the earlier graph's titles,
// and a chart window closed with its close box is made anew by the next graph.
TEST_F(ResultsGraphsTest, RedrawsNeverUseAReplacedTableOrAClosedChartWindow) {
    out.grphVolume->click();
    const ChartDescription volume = Shown();
    out.close();
    Run(out, "grid_imperial.txt", Units::Imperial, "Red Oak");
    out.BarGraph();
    EXPECT_EQ(Shown().data.rowLabels, (std::vector<std::string>{"15", "20", "25", "25", "30"}));
    out.LineGraph();
    EXPECT_EQ(Shown().data.values, volume.data.values);
    EXPECT_EQ(Shown().title.text, volume.title.text);

    QPointer<Chart_Frm> closed = LoadedChartWindow();
    closed->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closed.isNull()) << "the close box destroys the chart window";
    EXPECT_EQ(LoadedChartWindow(), nullptr);
    out.grphVolume->click();
    ASSERT_NE(LoadedChartWindow(), nullptr);
    EXPECT_TRUE(LoadedChartWindow()->isVisible());
    EXPECT_TRUE(Shown().LineMode());
    EXPECT_EQ(Shown().title.text, "Red Oak : Volume (ft³/acre) SVOL (fbm/acre) vs Age (years)");
    out.BarGraph();
    EXPECT_EQ(Shown().data.rowLabels, (std::vector<std::string>{"10", "15", "20", "25"}));
}

// The chart window's caption names the stand and units of the run it draws, however the chart
// of an earlier run was closed (its Close button, its close box, from full screen) and whatever
// the results window shows by then.
TEST_F(ResultsGraphsTest, EveryChartIsCaptionedWithTheStandAndUnitsItDraws) {
    const char* const spruce = "Softwood: Red Spruce     Unit: Metric";
    const char* const oak = "Hardwood: Red Oak     Unit: Imperial";
    const std::pair<const char*, std::function<void(Chart_Frm&)>> closings[] = {
        {"Close button", [](Chart_Frm& chart) { chart.Close_Btn->click(); }},
        {"close box",
         [](Chart_Frm& chart) {
             chart.close();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         }},
        {"Close from full screen",
         [](Chart_Frm& chart) {
             chart.FullScreen->click();
             chart.Close_Btn->click();
         }},
    };
    for (const auto& [how, closeChart] : closings) {
        SCOPED_TRACE(how);
        Run(out, "grid_metric.txt", Units::Metric, "Red Spruce", spruce);
        out.grphHeight->click();
        ASSERT_NE(LoadedChartWindow(), nullptr);
        EXPECT_EQ(LoadedChartWindow()->windowTitle(), spruce);
        closeChart(*LoadedChartWindow());
        out.close();

        Run(out, "grid_imperial.txt", Units::Imperial, "Red Oak", oak);
        out.grphDiameter->click();
        ASSERT_NE(LoadedChartWindow(), nullptr);
        Chart_Frm& chart = *LoadedChartWindow();
        EXPECT_EQ(chart.windowTitle(), oak);
        EXPECT_EQ(Shown().yAxis.title, "Diameter (in)");
        out.BarGraph();
        EXPECT_EQ(chart.windowTitle(), oak);
        chart.FullScreen->click();
        chart.FullScreen->click();
        EXPECT_EQ(chart.windowTitle(), oak);

        // Line and Bar redraw the chart's own run even when the results window shows another.
        out.close();
        Run(out, "grid_metric.txt", Units::Metric, "Red Spruce", spruce);
        out.LineGraph();
        EXPECT_EQ(chart.windowTitle(), oak);
        chart.Close_Btn->click();
        out.close();
    }
}

// A frequency graph clamped at 6000 shows in the chart options as a fixed Y axis of 8
// divisions up to 6000, both "Auto Set" boxes cleared; a new XY graph shows grid and legend.
TEST_F(ResultsGraphsTest, TheClampedFrequencyGraphAsTheChartOptionsShowIt) {
    auto rows = test::ReadGrid("grid_metric.txt");
    rows[0][7] = "6012.5";
    out.ShowSingleRun("Softwood: Red Spruce     Unit: Metric", "", "7", "0\tS\t", rows, Units::Metric, "Red Spruce");
    ChartOptions().autoScaleX = ChartOptions().autoScaleY = true;
    out.grphFrequency->click();
    Chart_Opt& options = ChartOptionsWindow();
    options.Reload_Click();
    EXPECT_EQ(options.YMax->text(), "6000");
    EXPECT_EQ(options.YMin->text(), "0");
    EXPECT_EQ(options.YDMaj->text(), "8");
    EXPECT_FALSE(options.AutoX->value());
    EXPECT_FALSE(options.AutoY->value());
    EXPECT_EQ(options.Max->text(), "6000");
    EXPECT_TRUE(options.Grid->value());
    EXPECT_TRUE(options.Legend->value());

    // The next standard graph releases the forced maximum: its Y axis scales itself, to a
    // round end above the tallest height (12.4), and "Auto Set Y" shows so.
    out.grphHeight->click();
    options.Reload_Click();
    EXPECT_EQ(options.Max->text(), "");
    EXPECT_EQ(options.YMax->text(), "14");
    EXPECT_EQ(options.YDMaj->text(), "7");
    EXPECT_TRUE(options.AutoY->value());
    EXPECT_TRUE(options.AutoX->value());
    out.hide();
}

// The program's custom chart dialog graphs in the program's results window.
TEST_F(ResultsGraphsTest, SelectColumnsToGraphOpensTheCustomDialogWhoseOkGraphs) {
    Output& results = ResultsWindow();
    Run(results, "grid_metric.txt", Units::Metric, "Red Spruce");
    results.Table->SetCol(4);
    results.btnGrphCust->click();
    Chart_Custom& dialog = CustomChartDialog();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(results.Table->Col(), 1);
    dialog.cbDBH[0]->setValue(true);
    dialog.cbBA[0]->setValue(true);
    dialog.btnOK_Click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(results.Graph().YCols, (std::vector<int>{2, 5}));
    EXPECT_EQ(Shown().yAxis.title, "TDBH/TBA");
    dialog.btnCancel_Click();
}

}  // namespace
}  // namespace kvr
