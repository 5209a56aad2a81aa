#pragma once

// A chart as plain data: what the graph engine decides from the results table, what the chart
// adapter draws, and what the chart options read and change. No Qt here, so the engine and its
// tests need no display.
//
// The data grid is the chart's table of numbers, addressed [row][column] from 0:
// - XY chart: two columns per series, the first the X values and the second the Y values of
//   that series (series s uses columns 2s and 2s + 1); both columns carry the series key as
//   their label; one row per value row of the results table; no row labels.
// - Bar chart: one column per series labelled with the series key; one row per value row of
//   the results table, labelled with that row's X value (the same label may occur twice, an
//   age repeated after a thinning: each row is still its own bar group).

#include <string>
#include <vector>

namespace kvr {

enum class ChartType {
    XYLine,  // two-dimensional XY: lines through visible points
    Bar2D,   // two-dimensional bars grouped by row
};

// How a grid line is drawn.
enum class GridPen {
    None,
    Dotted,
};

// Where the legend sits: only bottom right is ever asked for.
enum class LegendLocation {
    BottomRight,
};

// Where the chart title sits: only top left is ever asked for.
enum class TitleLocation {
    TopLeft,
};

struct ChartData {
    std::vector<std::string> columnLabels;     // one per data column (the series key)
    std::vector<std::string> rowLabels;        // bar chart: one per row (the X value text); XY: empty
    std::vector<std::vector<double>> values;   // [row][column]; a text that is not a number reads 0

    int RowCount() const { return static_cast<int>(values.size()); }
    int ColumnCount() const { return static_cast<int>(columnLabels.size()); }

    // The label of a column or row, "" where there is none.
    const std::string& ColumnLabel(int column) const;
    const std::string& RowLabel(int row) const;
    // The value at [row][column], null where the grid has none.
    const double* Cell(int row, int column) const;
};

// One value axis's scale.
struct ValueScale {
    double minimum = 0;           // lower end of the axis
    double maximum = 100;         // upper end of the axis
    bool automatic = true;        // the range follows the data (see AutomaticRange); min/max then
                                  // hold the range it gave when the chart was last set up
    int majorDivisions = 5;       // labelled steps between minimum and maximum (ticks = this + 1)
    int minorDivisions = 0;       // unlabelled steps inside each major step
};

struct ChartAxis {
    std::string title;            // axis title text ("" shows none)
    ValueScale scale;             // bar chart: the Y axis scale applies; the X scale is kept but
                                  // not drawn (the X axis then shows the row labels)
    GridPen majorGrid = GridPen::None;  // grid lines at the major ticks
    GridPen minorGrid = GridPen::None;  // grid lines at the minor ticks
};

struct ChartLegend {
    bool visible = false;                              // legend shown at all
    LegendLocation location = LegendLocation::BottomRight;  // where it sits
    std::string fontName = "Arial";                    // legend font family
    int fontSize = 8;                                  // legend font size in points
};

struct ChartTitle {
    std::string text;                                  // the title line
    std::string fontName = "Arial";                    // title font family
    int fontSize = 14;                                 // title font size in points
    TitleLocation location = TitleLocation::TopLeft;   // where it sits
};

// An RGB colour, 0-255 each.
struct ChartColour {
    int red = 255;
    int green = 255;
    int blue = 255;
    bool operator==(const ChartColour&) const = default;
};

struct ChartDescription {
    ChartType type = ChartType::XYLine;  // XY lines (the chart window's line mode) or bars
    ChartData data;                      // the numbers and their labels (layout above)
    ChartTitle title;                    // chart title at the top
    ChartAxis xAxis;                     // horizontal axis (XY: values; bar: row labels)
    ChartAxis yAxis;                     // vertical value axis
    ChartLegend legend;                  // series legend
    ChartColour backdrop;                // chart background, filled solid (white)
    ChartColour pointEdge{0, 0, 0};      // outline of each data point / bar (black)
    bool plotWallPen = false;            // frame around the plot area drawn or not

    bool LineMode() const { return type == ChartType::XYLine; }

    // Number of series: XY two data columns each, bar one.
    int SeriesCount() const;
    // The data columns of series s (from 0): XY its X and Y columns; bar -1 (the X values are
    // the row labels) and the series' own column.
    int XColumnOf(int series) const;
    int YColumnOf(int series) const;
};

// The legend as every graph and the Legend box of the chart options show it: visible, Arial
// 8 points at the bottom right. enable false hides it and keeps the rest.
void EnableLegend(ChartDescription& chart, bool enable);

// The scale automatic scaling gives an axis over the data, as a chart control scales a value
// axis itself: minimum 0, or below the smallest value when that lies below 0; maximum the
// first round value above the largest value, so that the top point has room and its label
// shows; between them whole divisions of a round step (1, 2 or 5 times a power of ten), at
// most kMostAutomaticDivisions of them and as many as that allows. No values, or all equal to
// 0: 0 to 1 in 5 divisions. For the X axis of a bar chart: 0 to the row count, a division per
// row.
inline constexpr int kMostAutomaticDivisions = 10;
struct AxisRange {
    double minimum = 0;
    double maximum = 1;
    int majorDivisions = 5;
};
AxisRange AutomaticRange(const ChartDescription& chart, bool yAxis);

// The automatic scale of values from `low` to `high` (as AutomaticRange above).
AxisRange RoundRange(double low, double high);

// Switches an axis to automatic scaling and sets its minimum, maximum and major divisions to
// AutomaticRange: what the options show is what is drawn.
void SetAutomaticScale(ChartDescription& chart, bool yAxis);

// What the chart options remember between graphs, whichever chart they show. It outlives any
// one chart window: the graphs of the results window change it, the chart options show and
// change it.
struct ChartOptionFlags {
    bool autoScaleX = false;   // "Auto Set X" as last accepted (or cleared by a clamped graph)
    bool autoScaleY = false;   // "Auto Set Y" likewise
    std::string forcedMaximum; // "" none; else the Y maximum a graph forced, as a number text
};

// Sets the forced Y maximum. Only a change acts on the chart: a number text fixes the Y axis
// (automatic scaling off) at that maximum; "" hands the Y axis back to automatic scaling.
void SetForcedMaximum(ChartDescription& chart, ChartOptionFlags& flags, const std::string& caption);

}  // namespace kvr
