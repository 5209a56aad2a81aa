#include "graph_engine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "number_text.h"
#include "report_lines.h"
#include "test_data.h"

namespace kvr {
namespace {

// The results grid as the results window holds it: fixed row 0 and column 0, the keys in
// row 1, one value row per line of the grid file.
GraphGrid GridOf(const std::vector<std::array<std::string, 25>>& rows) {
    GraphGrid grid;
    grid.cells.emplace_back(26, "");
    std::vector<std::string> keys{""};
    for (std::string_view key : kColumnKeys) keys.emplace_back(key);
    grid.cells.push_back(keys);
    for (const auto& values : rows) {
        std::vector<std::string> row{""};
        row.insert(row.end(), values.begin(), values.end());
        grid.cells.push_back(row);
    }
    return grid;
}

// A grid whose value rows hold `ages` in SAGE and, per row, `values` in every other column.
GraphGrid UniformGrid(const std::vector<std::string>& ages, const std::vector<std::string>& values) {
    std::vector<std::array<std::string, 25>> rows;
    for (std::size_t r = 0; r < ages.size(); ++r) {
        std::array<std::string, 25> row;
        row.fill(values[r]);
        row[0] = ages[r];
        rows.push_back(row);
    }
    return GridOf(rows);
}

const char* PenName(GridPen pen) { return pen == GridPen::Dotted ? "dotted" : "none"; }

std::string AxisLine(const char* name, const ChartAxis& axis) {
    return std::string(name) + ": \"" + axis.title + "\" " + (axis.scale.automatic ? "automatic " : "fixed ") +
           GeneralForm(axis.scale.minimum) + " to " + GeneralForm(axis.scale.maximum) + ", " +
           std::to_string(axis.scale.majorDivisions) + " major / " + std::to_string(axis.scale.minorDivisions) +
           " minor divisions, grid " + PenName(axis.majorGrid) + "/" + PenName(axis.minorGrid) + "\n";
}

// Everything a graph shows, one fact a line.
std::string Describe(const ChartDescription& chart) {
    std::string text = chart.LineMode() ? "XY lines\n" : "bars\n";
    text += "title: \"" + chart.title.text + "\" " + chart.title.fontName + " " + std::to_string(chart.title.fontSize) +
            (chart.title.location == TitleLocation::TopLeft ? " top left\n" : "\n");
    text += AxisLine("x", chart.xAxis);
    text += AxisLine("y", chart.yAxis);
    text += std::string("legend: ") + (chart.legend.visible ? "shown " : "hidden ") + chart.legend.fontName + " " +
            std::to_string(chart.legend.fontSize) +
            (chart.legend.location == LegendLocation::BottomRight ? " bottom right\n" : "\n");
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        const int y = chart.YColumnOf(s);
        text += "series " + chart.data.columnLabels[static_cast<std::size_t>(y)] + ":";
        for (int r = 0; r < chart.data.RowCount(); ++r) {
            const auto& row = chart.data.values[static_cast<std::size_t>(r)];
            const std::string x = chart.LineMode() ? GeneralForm(row[static_cast<std::size_t>(chart.XColumnOf(s))])
                                                   : chart.data.rowLabels[static_cast<std::size_t>(r)];
            text += " (" + x + ", " + GeneralForm(row[static_cast<std::size_t>(y)]) + ")";
        }
        text += "\n";
    }
    return text;
}

struct Graphing {
    explicit Graphing(GraphGrid g, Units unitSystem = Units::Metric)
        : grid(std::move(g)), run{"Softwood: Red Spruce     Unit: Metric", unitSystem, "Red Spruce"} {}
    GraphContext Context() { return GraphContext{grid, run, state, chart, options}; }
    GraphOutcome Custom(const std::string& cols, std::string title = "") {
        GraphContext graph = Context();
        return GraphCustom(graph, cols, title);
    }

    GraphGrid grid;
    GraphRun run;
    GraphState state;
    ChartDescription chart;
    ChartOptionFlags options;
};

// The eight standard graphs of a metric run with a thinning at 25 (the age repeats) and of an
// imperial run: series, points, axis ranges and divisions, titles.
TEST(StandardGraphs, DescriptionsMatchTheGoldenFilesInBothUnitSystems) {
    const StandardGraph all[] = {StandardGraph::Mai,      StandardGraph::BasalArea, StandardGraph::CumulativeMai,
                                 StandardGraph::CumulativeVolume, StandardGraph::Diameter, StandardGraph::Frequency,
                                 StandardGraph::Height,   StandardGraph::Volume};
    for (const Units unit : {Units::Metric, Units::Imperial}) {
        const std::string lower = unit == Units::Metric ? "metric" : "imperial";
        Graphing g(GridOf(test::ReadGrid("grid_" + lower + ".txt")), unit);
        g.run.species = lower == "metric" ? "Red Spruce" : "Red Oak";
        std::string text;
        for (StandardGraph which : all) {
            GraphContext graph = g.Context();
            const GraphOutcome outcome = DrawStandardGraph(graph, which);
            EXPECT_TRUE(outcome.drawn);
            EXPECT_EQ(outcome.message, "");
            text += "== " + StandardGraphColumns(which) + "\n" + Describe(g.chart);
        }
        EXPECT_EQ(text, test::TestData("graphs/standard_" + lower + ".txt")) << lower;
    }
}

// The Y maximum is rounded up to the next multiple of 5 strictly above its whole part; the
// frequency graph alone is held at 6000 once that rounded maximum passes 6000.
TEST(GraphScale, YMaximumRoundingAndFrequencyClamp) {
    struct Case {
        std::vector<std::string> values;
        StandardGraph graph;
        double maxY;         // the rounded maximum
        double axisMaximum;  // the Y axis
        int divisions;
        const char* forced;  // the forced maximum afterwards (it starts as "")
    };
    const Case cases[] = {
        {{"15", "3"}, StandardGraph::Height, 20, 20, 5, ""},
        {{"14.99", "3"}, StandardGraph::Height, 15, 15, 5, ""},
        {{"0", "0"}, StandardGraph::Height, 5, 5, 5, ""},
        {{"12.3", "1"}, StandardGraph::Height, 15, 15, 5, ""},
        {{"598", "1"}, StandardGraph::Volume, 600, 600, 5, ""},
        {{"600", "1"}, StandardGraph::Volume, 605, 605, 5, ""},
        {{"-4", "abc"}, StandardGraph::Volume, 5, 5, 5, ""},  // nothing above 0 counts
        {{"5999.9", "10"}, StandardGraph::Frequency, 6000, 6000, 5, ""},
        {{"6000", "10"}, StandardGraph::Frequency, 6005, 6000, 8, "6000"},
        {{"123456", "10"}, StandardGraph::Frequency, 123460, 6000, 8, "6000"},
        {{"9000", "10"}, StandardGraph::Volume, 9005, 9005, 5, ""},  // only frequency clamps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values[0]);
        Graphing g(UniformGrid({"10", "20"}, c.values));
        g.options.autoScaleX = g.options.autoScaleY = true;
        GraphContext graph = g.Context();
        ASSERT_TRUE(DrawStandardGraph(graph, c.graph).drawn);
        EXPECT_EQ(g.state.MaxY, c.maxY);
        EXPECT_FALSE(g.chart.yAxis.scale.automatic);
        EXPECT_EQ(g.chart.yAxis.scale.minimum, 0);
        EXPECT_EQ(g.chart.yAxis.scale.maximum, c.axisMaximum);
        EXPECT_EQ(g.chart.yAxis.scale.majorDivisions, c.divisions);
        EXPECT_EQ(g.options.forcedMaximum, c.forced);
        // The clamp clears both "Auto Set" flags; nothing else touches them.
        const bool clamped = std::string(c.forced) == "6000";
        EXPECT_EQ(g.options.autoScaleX, !clamped);
        EXPECT_EQ(g.options.autoScaleY, !clamped);
        // The X axis is then fixed where it stood, so the options show both boxes cleared.
        EXPECT_EQ(g.chart.xAxis.scale.automatic, !clamped);
        EXPECT_EQ(g.chart.xAxis.scale.maximum, 25);
    }
}

// The forced maximum acts only when it changes: after a clamped frequency graph the next
// standard graph releases it and its Y axis follows the data; a further graph, with nothing
// forced any more, keeps its rounded fixed maximum. A frequency graph below the clamp leaves
// the forced maximum as it was.
TEST(GraphScale, ReleasingTheForcedMaximumHandsTheYAxisToAutomaticScaling) {
    Graphing g(UniformGrid({"10", "20", "30"}, {"7000", "412.5", "3"}));
    GraphContext graph = g.Context();
    DrawStandardGraph(graph, StandardGraph::Frequency);
    ASSERT_EQ(g.options.forcedMaximum, "6000");

    DrawStandardGraph(graph, StandardGraph::Volume);
    EXPECT_EQ(g.options.forcedMaximum, "");
    EXPECT_TRUE(g.chart.yAxis.scale.automatic);
    EXPECT_EQ(g.chart.yAxis.scale.minimum, 0);
    // Round, and above the top point: 7000 would put it on the plot's edge.
    EXPECT_EQ(g.chart.yAxis.scale.maximum, 8000);
    EXPECT_EQ(g.chart.yAxis.scale.majorDivisions, 8);

    DrawStandardGraph(graph, StandardGraph::Height);
    EXPECT_FALSE(g.chart.yAxis.scale.automatic);
    EXPECT_EQ(g.chart.yAxis.scale.maximum, 7005);

    Graphing low(UniformGrid({"10"}, {"5000"}));
    low.options.forcedMaximum = "6000";
    GraphContext lowGraph = low.Context();
    DrawStandardGraph(lowGraph, StandardGraph::Frequency);
    EXPECT_EQ(low.options.forcedMaximum, "6000");
    EXPECT_EQ(low.chart.yAxis.scale.maximum, 5005);
}

TEST(GraphTitles, GroupTitleOfTheYColumns) {
    struct Case {
        std::vector<int> yCols;
        Units unit;
        const char* title;
    };
    const Case cases[] = {
        {{2, 3, 4}, Units::Metric, "Diameter (cm)"},
        {{2}, Units::Imperial, "Diameter (in)"},
        {{5, 7}, Units::Metric, "Basal Area (m²/ha)"},
        {{6}, Units::Imperial, "Basal Area (ft²/acre)"},
        {{8, 9, 10}, Units::Metric, "Tree Frequency (per ha)"},
        {{10}, Units::Imperial, "Tree Frequency (per acre)"},
        {{11, 13}, Units::Metric, "Height (m)"},
        {{12}, Units::Imperial, "Height (ft)"},
        {{14, 22}, Units::Metric, "Volume (m³/ha)"},
        {{16}, Units::Imperial, "SVOL (fbm/acre)"},
        {{22, 16}, Units::Imperial, "SVOL (fbm/acre)"},
        {{14, 16}, Units::Imperial, "Volume (ft³/acre) SVOL (fbm/acre)"},
        {{21, 22}, Units::Imperial, "Volume (ft³/acre) SVOL (fbm/acre)"},
        {{14}, Units::Imperial, "Volume (ft³/acre)"},
        {{20, 15}, Units::Imperial, "Volume (ft³/acre)"},
        {{17, 25}, Units::Metric, "M.A.I. (m³/ha/year)"},
        {{19}, Units::Imperial, "SMAI (fbm/acre/year)"},
        {{17, 19}, Units::Imperial, "M.A.I. (ft³/acre/year) SMAI (fbm/acre/yr)"},
        {{23, 24}, Units::Imperial, "M.A.I. (ft³/acre/year)"},
        // Total volume and total M.A.I. are different groups, as are diameter and basal area.
        {{14, 17}, Units::Metric, ""},
        {{2, 5}, Units::Metric, ""},
        // A column in no group keeps the group before it: first, it makes the reference "none".
        {{1, 2}, Units::Metric, ""},
        {{2, 1}, Units::Metric, "Diameter (cm)"},
        {{2, 0, 3}, Units::Metric, "Diameter (cm)"},
        {{1}, Units::Metric, ""},
        {{}, Units::Metric, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetGroupTitle(c.yCols, c.unit), c.title) << ::testing::PrintToString(c.yCols) << " " << TextOf(c.unit);
    }
    EXPECT_EQ(GetColumnTitle(1, Units::Metric), "Age (years)");
    EXPECT_EQ(GetColumnTitle(16, Units::Imperial), "Sawlog Volume (fbm/acre)");
    EXPECT_EQ(GetColumnTitle(24, Units::Metric), "Merchantable Cumulative M.A.I. (m³/ha/year)");
    EXPECT_EQ(GetColumnTitle(0, Units::Metric), "");
    EXPECT_EQ(GetColumnTitle(26, Units::Metric), "");
}

// Titles of custom lists: the given title, the group title, or the keys joined by "/"; five
// or more series are "Multiple Vars".
TEST(GraphTitles, ChartAndAxisTitlesOfCustomLists) {
    struct Case {
        const char* cols;
        const char* given;
        const char* title;       // written back
        const char* chartTitle;
        const char* yTitle;
    };
    const Case cases[] = {
        {"SAGE,TDBH,MDBH,SDBH", "", "Diameter (cm)", "Red Spruce : Diameter (cm) vs Age (years)", "Diameter (cm)"},
        {"SAGE,TDBH,TBA", "", "TDBH/TBA", "Red Spruce : TDBH/TBA vs Age (years)", "TDBH/TBA"},
        {"SAGE,SAGE,TDBH", "", "SAGE/TDBH", "Red Spruce : SAGE/TDBH vs Age (years)", "SAGE/TDBH"},
        {"SAGE,TDBH,SAGE", "", "Diameter (cm)", "Red Spruce : Diameter (cm) vs Age (years)", "Diameter (cm)"},
        {"TDBH,TVOL", "Mine", "Mine", "Red Spruce : Mine vs Total Diameter (cm)", "Mine"},
        {"SAGE,TF,TH,TVOL,TMAI", "", "TF/TH/TVOL/TMAI", "Red Spruce : TF/TH/TVOL/TMAI vs Age (years)",
         "TF/TH/TVOL/TMAI"},
        {"SAGE,TF,TH,TVOL,TMAI,TBA", "", "TF/TH/TVOL/TMAI/TBA", "Red Spruce : Multiple Vars vs Age (years)",
         "Mult. Vars"},
        {"SAGE,TDBH,MDBH,SDBH,CTVOL,CSMAI", "Given", "Given", "Red Spruce : Multiple Vars vs Age (years)",
         "Mult. Vars"},
    };
    for (const Case& c : cases) {
        Graphing g(UniformGrid({"10", "20"}, {"1", "2"}));
        std::string title = c.given;
        GraphContext graph = g.Context();
        ASSERT_TRUE(GraphCustom(graph, c.cols, title).drawn) << c.cols;
        EXPECT_EQ(title, c.title) << c.cols;
        EXPECT_EQ(g.chart.title.text, c.chartTitle) << c.cols;
        EXPECT_EQ(g.chart.yAxis.title, c.yTitle) << c.cols;
    }
}

// Lists the engine cannot draw, and keys it does not find.
TEST(GraphCustomList, ShortListsMissingXKeysAndMissingYKeys) {
    Graphing g(UniformGrid({"10", "20"}, {"1", "2"}));
    for (const char* cols : {"", "SAGE"}) {
        const GraphOutcome outcome = g.Custom(cols);
        EXPECT_FALSE(outcome.drawn);
        EXPECT_EQ(outcome.message, kNothingToGraphMessage);
        EXPECT_EQ(outcome.cursor.row, -1);
        EXPECT_EQ(outcome.cursor.col, -1);
    }
    EXPECT_EQ(g.state.XCol, 0);

    // No graph yet: an unknown X key draws nothing and says nothing; the search of row 1
    // leaves the last column current.
    GraphOutcome outcome = g.Custom("AGE,TDBH");
    EXPECT_FALSE(outcome.drawn);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.cursor.row, 1);
    EXPECT_EQ(outcome.cursor.col, 25);
    EXPECT_TRUE(g.state.YCols.empty());

    // After a graph against TDBH an unknown X key keeps TDBH as X.
    ASSERT_TRUE(g.Custom("TDBH,TVOL").drawn);
    outcome = g.Custom("AGE,SAGE,TBA");
    ASSERT_TRUE(outcome.drawn);
    EXPECT_EQ(g.state.XCol, 2);
    EXPECT_EQ(g.state.YCols, (std::vector<int>{1, 5}));
    EXPECT_EQ(g.chart.xAxis.title, "Total Diameter (cm)");

    // An unknown Y key reads the fixed column: an unlabelled series of zeros.
    ASSERT_TRUE(g.Custom("SAGE,XYZ,TBA").drawn);
    EXPECT_EQ(g.state.YCols, (std::vector<int>{0, 5}));
    EXPECT_EQ(g.chart.data.columnLabels, (std::vector<std::string>{"", "", "TBA", "TBA"}));
    EXPECT_EQ(g.chart.data.values[1], (std::vector<double>{20, 0, 20, 2}));
    EXPECT_EQ(g.chart.yAxis.title, "/TBA");
}

// "Graph Selected Column(s)": the highlighted range against SAGE, SAGE itself never a Y series.
TEST(GraphSelectedColumns, RangeOfTheSelection) {
    struct Case {
        int current;
        int colSel;
        const char* message;
        std::vector<int> yCols;
    };
    const Case cases[] = {
        {1, 1, kHighlightColumnMessage, {}},
        {1, 5, "", {2, 3, 4, 5}},
        {5, 1, "", {2, 3, 4, 5}},
        {7, 7, "", {7}},
        {9, 6, "", {6, 7, 8, 9}},
        {1, 2, "", {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "-" + std::to_string(c.colSel));
        Graphing g(UniformGrid({"10", "20"}, {"1", "2"}));
        g.state.MaxY = 99;
        GraphContext graph = g.Context();
        const GraphOutcome outcome = GraphSelectedColumns(graph, c.current, c.colSel);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.drawn, c.yCols.size() > 0);
        EXPECT_EQ(g.state.YCols, c.yCols);
        if (c.yCols.empty()) {
            EXPECT_EQ(g.state.MaxY, 0);
            EXPECT_EQ(outcome.cursor.row, -1);
        } else {
            EXPECT_EQ(g.state.XCol, 1);
            EXPECT_EQ(outcome.cursor.row, 1);
            EXPECT_EQ(outcome.cursor.col, 1);
        }
    }
}

// Bars keep one group per table row, an age repeated after a thinning included, and keep the
// titles and Y scale of the lines; lines again give back the same graph.
TEST(LinesAndBars, TogglingKeepsSeriesTitlesAndRepeatedAges) {
    Graphing g(GridOf(test::ReadGrid("grid_metric.txt")));
    GraphContext graph = g.Context();
    ASSERT_TRUE(DrawStandardGraph(graph, StandardGraph::BasalArea).drawn);
    const ChartDescription drawn = g.chart;
    g.chart.yAxis.scale.maximum = 40;  // as the chart options may have changed it
    g.chart.yAxis.scale.majorDivisions = 4;

    const GraphOutcome bars = BarGraph(graph);
    EXPECT_TRUE(bars.drawn);
    EXPECT_FALSE(g.chart.LineMode());
    EXPECT_EQ(Describe(g.chart),
              "bars\n"
              "title: \"Red Spruce : Basal Area (m²/ha) vs Age (years)\" Arial 14 top left\n"
              "x: \"Age (years)\" automatic 0 to 35, 7 major / 0 minor divisions, grid dotted/none\n"
              "y: \"Basal Area (m²/ha)\" fixed 0 to 40, 4 major / 0 minor divisions, grid dotted/none\n"
              "legend: shown Arial 8 bottom right\n"
              "series TBA: (15, 6.35) (20, 14.2) (25, 22.9) (25, 16.03) (30, 21.7)\n"
              "series MBA: (15, 0) (20, 3.45) (25, 16.02) (25, 12.4) (30, 19.8)\n"
              "series SBA: (15, 0) (20, 0) (25, 1.3) (25, 1.1) (30, 4.9)\n");
    // The grid is left in the last value row of the X column.
    EXPECT_EQ(bars.cursor.row, 6);
    EXPECT_EQ(bars.cursor.col, 1);

    const GraphOutcome back = LineGraph(graph);
    EXPECT_TRUE(back.drawn);
    EXPECT_EQ(back.cursor.row, 1);
    EXPECT_EQ(back.cursor.col, 1);
    // Lines are drawn anew, the Y scale the graph's own again, not the edited one.
    EXPECT_EQ(Describe(g.chart), Describe(drawn));
    EXPECT_EQ(g.chart.data.values, drawn.data.values);
}

// Automatic scaling ends at a round value above the largest value (so the top point has room
// and its label shows), from 0 or a round value below the smallest, in at most ten divisions
// of a round step: what the window, the enlarged copy and the chart options all show.
TEST(ChartDescriptionScale, AutomaticScaleEndsAtARoundValueAboveTheData) {
    struct Case {
        double low, high;
        AxisRange expected;
    };
    const Case cases[] = {
        {0, 20.1, {0, 25, 5}},     // a height graph
        {0, 26.4, {0, 30, 6}},     // a diameter graph
        {0, 20, {0, 25, 5}},       // a value on a round end gets room above it
        {15, 80, {0, 90, 9}},      // ages
        {0, 7000, {0, 8000, 8}},
        {0, 0.37, {0, 0.4, 8}},
        {0, 123456, {0, 140000, 7}},
        {-2, 7.5, {-4, 8, 6}},     // below zero, room below the lowest point too
        {0, 0, {0, 1, 5}},         // nothing to scale
        {3, 3, {0, 3.5, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.low) + " to " + std::to_string(c.high));
        const AxisRange range = RoundRange(c.low, c.high);
        EXPECT_DOUBLE_EQ(range.minimum, c.expected.minimum);
        EXPECT_DOUBLE_EQ(range.maximum, c.expected.maximum);
        EXPECT_EQ(range.majorDivisions, c.expected.majorDivisions);
        EXPECT_GT(range.maximum, c.high);
        EXPECT_LE(range.majorDivisions, kMostAutomaticDivisions);
    }

    ChartDescription chart;
    EXPECT_EQ(AutomaticRange(chart, true).minimum, 0);
    EXPECT_EQ(AutomaticRange(chart, true).maximum, 1);
    chart.data.columnLabels = {"TBA", "TBA", "MBA", "MBA"};
    chart.data.values = {{10, 3, 12, -2}, {20, 7.5, 30, 4}};
    EXPECT_EQ(AutomaticRange(chart, false).maximum, 35);
    EXPECT_EQ(AutomaticRange(chart, true).minimum, -4);
    EXPECT_EQ(AutomaticRange(chart, true).maximum, 8);
    SetAutomaticScale(chart, false);
    EXPECT_EQ(chart.xAxis.scale.majorDivisions, 7);
    chart.type = ChartType::Bar2D;
    chart.data.rowLabels = {"10", "20"};
    EXPECT_EQ(AutomaticRange(chart, true).maximum, 35);
    EXPECT_EQ(AutomaticRange(chart, false).maximum, 2);
}

// Labels and cells outside the grid, also past the end of a short row, are absent.
TEST(ChartDescriptionData, LabelsAndCellsOnlyInsideTheGrid) {
    ChartData data;
    data.columnLabels = {"TDBH", "MDBH"};
    data.rowLabels = {"10"};
    data.values = {{1.5, 2.5}, {3.5}};
    EXPECT_EQ(data.ColumnLabel(1), "MDBH");
    EXPECT_EQ(data.RowLabel(0), "10");
    for (const int index : {-1, 2}) EXPECT_EQ(data.ColumnLabel(index), "") << index;
    for (const int index : {-1, 1}) EXPECT_EQ(data.RowLabel(index), "") << index;
    ASSERT_NE(data.Cell(1, 0), nullptr);
    EXPECT_EQ(*data.Cell(1, 0), 3.5);
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {2, 0}, {1, 1}, {0, 2}};
    for (const auto& [row, column] : outside) {
        EXPECT_EQ(data.Cell(row, column), nullptr) << row << "," << column;
    }
}

}  // namespace
}  // namespace kvr
