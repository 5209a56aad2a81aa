#pragma once

// The graph engine: turns columns of the results table into a chart description. Plain C++
// over a copy of the table, so it runs without a display; the results window copies its grid,
// calls the engine, applies the grid cursor it returns, shows its message and hands the chart
// to the chart window.
//
// A graph is asked for as a column list: grid column keys joined by "," without blanks, the X
// key first, then the Y keys in series order ("SAGE,TMAI,MMAI,SMAI").

#include <string>
#include <string_view>
#include <vector>

#include "chart_description.h"
#include "stand_kinds.h"

namespace kvr {

// The results grid's texts, [row][column], the fixed row 0 and column 0 included: row 1 holds
// the column keys in columns 1-25, rows 2 onward the values.
struct GraphGrid {
    std::vector<std::vector<std::string>> cells;

    int Rows() const { return static_cast<int>(cells.size()); }
    int Cols() const { return cells.empty() ? 0 : static_cast<int>(cells.front().size()); }
    // "" outside the grid.
    const std::string& Text(int row, int col) const;
};

// What a graph takes from the run that filled the results window, not from what the steps
// show now.
struct GraphRun {
    std::string title;       // the results window's title line, the chart title until a graph sets its own
    Units unitSystem = Units::Metric;
    std::string species;     // the species caption of step 3 at the run ("" when none)
};

// The results window's graph fields, kept from one graph to the next.
struct GraphState {
    int XCol = 0;              // grid column of the X series; 0 until a graph found its X key
    std::vector<int> YCols;    // grid column of each Y series; 0 for a key not found
    double MaxY = 0;           // largest Y value of the last XY graph, then its rounded axis maximum
};

// Where a graph leaves the grid's current cell; -1 leaves that coordinate as it is. Setting
// either collapses the grid's selection to the current cell.
struct GridCursor {
    int row = -1;
    int col = -1;
};

struct GraphOutcome {
    bool drawn = false;    // the chart was drawn and the chart window is to be shown and raised
    std::string message;   // a message to show (OK button, no title), or ""
    GridCursor cursor;     // the grid's current cell afterwards
};

inline constexpr const char* kNothingToGraphMessage = "Nothing to graph.";
inline constexpr const char* kHighlightColumnMessage =
    "Please highlight a column other than the 'SAGE' column that you want to graph";

// Everything a graph reads and changes.
struct GraphContext {
    const GraphGrid& grid;
    const GraphRun& run;
    GraphState& state;
    ChartDescription& chart;
    ChartOptionFlags& options;
};

// Draws the XY graph of `cols`. `title` is the Y-axis title; when it is "" a title is worked
// out and written back into it.
GraphOutcome GraphCustom(GraphContext& graph, const std::string& cols, std::string& title);
// Returns the chart to the look of a new graph.
void Reset_Graph(const GraphContext& graph);
// Redraws the current X and Y columns as an XY graph, keeping the chart's Y-axis title.
GraphOutcome LineGraph(GraphContext& graph);
// Redraws the current Y columns as bars labelled with the X values; titles and Y scale stay.
GraphOutcome BarGraph(GraphContext& graph);

// The common Y-axis title of the grid columns `yCols`, or "" when they belong to different
// groups.
std::string GetGroupTitle(const std::vector<int>& yCols, Units unitSystem);
// The long title of grid column 1-25; "" for any other number.
std::string GetColumnTitle(int column, Units unitSystem);
bool IsInArray(const std::vector<int>& values, int value);

// The eight fixed graphs of the results window, in the order of their buttons.
enum class StandardGraph { Mai, BasalArea, CumulativeMai, CumulativeVolume, Diameter, Frequency, Height, Volume };
// Its column list and its Y-axis title in the given unit system.
std::string StandardGraphColumns(StandardGraph which);
std::string StandardGraphTitle(StandardGraph which, Units unitSystem);
// A standard graph button: the graph, then the forced Y maximum (frequency clamps at 6000;
// the others release any forced maximum).
GraphOutcome DrawStandardGraph(GraphContext& graph, StandardGraph which);

// "Graph Selected Column(s)": the grid columns from `currentCol` to `colSel` (either order)
// against SAGE.
GraphOutcome GraphSelectedColumns(GraphContext& graph, int currentCol, int colSel);

// The frequency graph's fixed Y scale when its maximum would pass this.
inline constexpr double kFrequencyClamp = 6000;

}  // namespace kvr
