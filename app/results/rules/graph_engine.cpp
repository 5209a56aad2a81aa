/*
 * Builds the results chart from the results grid, where row 1 holds the column keys and rows from
 * 2 on hold values. GraphCustom is the core. It resolves a comma-separated key list to an X column
 * and Y columns stored in GraphState, resets the ChartDescription, and fills it with x/y column
 * pairs per series. It then fixes the Y scale from the largest value found. LineGraph,
 * DrawStandardGraph and GraphSelectedColumns build key lists and call GraphCustom, while BarGraph
 * refills the chart in place from the current state. Titles come from fixed tables keyed by column
 * number 1 to 25 and the unit system.
 */
#include "graph_engine.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace kvr {
namespace {

bool IsMetric(Units unitSystem) { return unitSystem == Units::Metric; }

enum class ColumnGroup { None, Diameter, BasalArea, Frequency, Height, Volume, Mai };

// Groups columns as 2–4 diameters, 5–7 basal areas, 8–10 frequencies, 11–13 heights, 14–16 and
// 20–22 volumes, and 17–19 and 23–25 M.A.I.s. A column in no group, such as 1 or 0, keeps
// `current`, the group of the column before it, so {2, 0, 3} stays Diameter throughout.
ColumnGroup GroupOf(int column, ColumnGroup current) {
    static const std::vector<int> kDiameter{2, 3, 4};
    static const std::vector<int> kBasalArea{5, 6, 7};
    static const std::vector<int> kFrequency{8, 9, 10};
    static const std::vector<int> kHeight{11, 12, 13};
    static const std::vector<int> kVolume{14, 15, 16, 20, 21, 22};
    static const std::vector<int> kMai{17, 18, 19, 23, 24, 25};
    if (IsInArray(kDiameter, column)) return ColumnGroup::Diameter;
    if (IsInArray(kBasalArea, column)) return ColumnGroup::BasalArea;
    if (IsInArray(kFrequency, column)) return ColumnGroup::Frequency;
    if (IsInArray(kHeight, column)) return ColumnGroup::Height;
    if (IsInArray(kVolume, column)) return ColumnGroup::Volume;
    if (IsInArray(kMai, column)) return ColumnGroup::Mai;
    return current;
}

bool HoldsAny(const std::vector<int>& yCols, std::initializer_list<int> columns) {
    return std::any_of(columns.begin(), columns.end(), [&](int c) { return IsInArray(yCols, c); });
}

// Imperial volume and M.A.I. figures mix cubic feet (total, merchantable) and board feet
// (sawlog), so the title names whichever kinds are graphed.
std::string ImperialMixedTitle(bool sawlog, bool others, const char* both, const char* sawlogOnly,
                               const char* othersOnly) {
    if (sawlog && others) return both;
    return sawlog ? sawlogOnly : othersOnly;
}

// The first column 1 onward whose key in row 1 is `key`, or 0.
int FindKeyColumn(const GraphGrid& grid, const std::string& key) {
    // Starts at column 1 and stops at the first match, so a key repeated in row 1 resolves to its
    // leftmost column. Because column 0 is never returned for a hit, 0 can mean a miss.
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.Text(1, c) == key) return c;
    }
    return 0;
}

// Splits on every comma with no trimming: "SAGE,TBA" gives two keys, "SAGE,,TBA" gives three with
// an empty middle one, and a trailing comma adds a final empty key. An empty text gives no keys at
// all.
std::vector<std::string> SplitList(const std::string& cols) {
    std::vector<std::string> keys;
    if (cols.empty()) return keys;
    std::string::size_type start = 0;
    while (true) {
        const auto comma = cols.find(',', start);
        keys.push_back(cols.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return keys;
        start = comma + 1;
    }
}

// The Y maximum rounded up to the next multiple of 5 strictly above its whole part.
double RoundedMaximum(double maxY) {
    // For example, 23.4 has whole part 23 and remainder 3, giving 25; 25 has remainder 0 and goes
    // to 30; 0 gives 5. Any non-negative maximum yields a multiple of 5, so five major divisions
    // land on whole numbers.
    const double whole = std::floor(maxY);
    const double remainder = std::fmod(whole, 5.0);
    return whole + (remainder > 0 ? 5 - remainder : 5);
}

}  // namespace

// Any row or column outside the grid, negatives included, reads as one shared empty string.
// Callers can therefore pass columns from failed searches or stale state without checking bounds.
const std::string& GraphGrid::Text(int row, int col) const {
    static const std::string kEmpty;
    if (row < 0 || row >= Rows()) return kEmpty;
    const auto& cellsOfRow = cells[static_cast<std::size_t>(row)];
    if (col < 0 || col >= static_cast<int>(cellsOfRow.size())) return kEmpty;
    return cellsOfRow[static_cast<std::size_t>(col)];
}

bool IsInArray(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Titles run in grid column order, with index 0 holding column 1 (Age). Column 0 and anything
// above 25 give an empty title.
std::string GetColumnTitle(int column, Units unitSystem) {
    struct Titles {
        const char* metric;
        const char* imperial;
    };
    static const Titles kTitles[] = {
        {"Age (years)", "Age (years)"},
        {"Total Diameter (cm)", "Total Diameter (in)"},
        {"Merchantable Diameter (cm)", "Merchantable Diameter (in)"},
        {"Sawlog Diameter (cm)", "Sawlog Diameter (in)"},
        {"Total Basal Area (m²/ha)", "Total Basal Area (ft²/acre)"},
        {"Merchantable Basal Area (m²/ha)", "Merchantable Basal Area (ft²/acre)"},
        {"Sawlog Basal Area (m²/ha)", "Sawlog Basal Area (ft²/acre)"},
        {"Total Frequency (per ha)", "Total Frequency (per acre)"},
        {"Merchantable Frequency (per ha)", "Merchantable Frequency (per acre)"},
        {"Sawlog Frequency (per ha)", "Sawlog Frequency (per acre)"},
        {"Total Height (m)", "Total Height (ft)"},
        {"Merchantable Height (m)", "Merchantable Height (ft)"},
        {"Sawlog Height (m)", "Sawlog Height (ft)"},
        {"Total Volume (m³/ha)", "Total Volume (ft³/acre)"},
        {"Merchantable Volume (m³/ha)", "Merchantable Volume (ft³/acre)"},
        {"Sawlog Volume (m³/ha)", "Sawlog Volume (fbm/acre)"},
        {"Total M.A.I. (m³/ha/year)", "Total M.A.I. (ft³/acre/year)"},
        {"Merchantable M.A.I. (m³/ha/year)", "Merchantable M.A.I. (ft³/acre/year)"},
        {"Sawlog M.A.I. (m³/ha/year)", "Sawlog M.A.I. (fbm/acre/year)"},
        {"Total Cumulative Vol. (m³/ha)", "Total Cumulative Vol. (ft³/acre)"},
        {"Merchantable Cumulative Vol. (m³/ha)", "Merchantable Cumulative Vol. (ft³/acre)"},
        {"Sawlog Cumulative Vol. (m³/ha)", "Sawlog Cumulative Vol. (fbm/acre)"},
        {"Total Cumulative M.A.I. (m³/ha/year)", "Total Cumulative M.A.I. (ft³/acre/year)"},
        {"Merchantable Cumulative M.A.I. (m³/ha/year)", "Merchantable Cumulative M.A.I. (ft³/acre/year)"},
        {"Sawlog Cumulative M.A.I. (m³/ha/year)", "Sawlog Cumulative M.A.I. (fbm/acre/year)"},
    };
    if (column < 1 || column > 25) return "";
    const Titles& titles = kTitles[column - 1];
    return IsMetric(unitSystem) ? titles.metric : titles.imperial;
}

// Returns a group title only when every Y column maps to one group; otherwise it returns an empty
// text, which GraphCustom treats as no title. The first column fixes the reference, and a later
// ungrouped column inherits the current group, so it never breaks the match. An empty list, or one
// that starts with an ungrouped column, leaves the reference at None and gives an empty title.
std::string GetGroupTitle(const std::vector<int>& yCols, Units unitSystem) {
    ColumnGroup group = ColumnGroup::None;
    ColumnGroup reference = ColumnGroup::None;
    for (std::size_t i = 0; i < yCols.size(); ++i) {
        group = GroupOf(yCols[i], group);
        if (i == 0) reference = group;
        else if (group != reference) return "";
    }
    const bool metric = IsMetric(unitSystem);
    switch (reference) {
        case ColumnGroup::None:
            return "";
        case ColumnGroup::Diameter:
            return metric ? "Diameter (cm)" : "Diameter (in)";
        case ColumnGroup::BasalArea:
            return metric ? "Basal Area (m²/ha)" : "Basal Area (ft²/acre)";
        case ColumnGroup::Frequency:
            return metric ? "Tree Frequency (per ha)" : "Tree Frequency (per acre)";
        case ColumnGroup::Height:
            return metric ? "Height (m)" : "Height (ft)";
        case ColumnGroup::Volume:
            if (metric) return "Volume (m³/ha)";
            // Imperial volume titles depend on which columns are graphed: {14, 16} has both sawlog
            // column 16 and total column 14 and gets the combined title, while {16} alone gets the
            // SVOL title.
            return ImperialMixedTitle(HoldsAny(yCols, {16, 22}), HoldsAny(yCols, {14, 15, 20, 21}),
                                      "Volume (ft³/acre) SVOL (fbm/acre)", "SVOL (fbm/acre)",
                                      "Volume (ft³/acre)");
        case ColumnGroup::Mai:
            if (metric) return "M.A.I. (m³/ha/year)";
            return ImperialMixedTitle(HoldsAny(yCols, {19, 25}), HoldsAny(yCols, {17, 18, 23, 24}),
                                      "M.A.I. (ft³/acre/year) SMAI (fbm/acre/yr)", "SMAI (fbm/acre/year)",
                                      "M.A.I. (ft³/acre/year)");
    }
    return "";
}

// Replaces the whole description, so the type, data, scales and legend set earlier go back to
// their defaults; only the dotted major grids and the run's title are set again.
void Reset_Graph(const GraphContext& graph) {
    // A new description is an XY chart on white without a plot frame, black point edges and an
    // Arial 14 title at the top left.
    ChartDescription& chart = graph.chart;
    chart = ChartDescription{};
    chart.xAxis.majorGrid = GridPen::Dotted;
    chart.yAxis.majorGrid = GridPen::Dotted;
    chart.title.text = graph.run.title;
}

// The first key names the X column and the rest name the Y columns. `title` is both input and
// output: an empty one is filled with the group title or else the Y keys joined by "/" ("TH/MH"),
// and the caller gets the finished text back. On success the cursor goes to row 1, column 1.
GraphOutcome GraphCustom(GraphContext& graph, const std::string& cols, std::string& title) {
    GraphOutcome outcome;
    const std::vector<std::string> keys = SplitList(cols);
    if (keys.size() < 2) {
        outcome.message = kNothingToGraphMessage;
        return outcome;
    }
    const GraphGrid& grid = graph.grid;
    GraphState& state = graph.state;

    // Searching row 1 leaves the last column looked at current.
    if (const int x = FindKeyColumn(grid, keys[0]); x != 0) {
        state.XCol = x;
    } else if (state.XCol == 0) {
        // An unknown X key falls back to the X column already in state. Only when none was ever
        // set does the call stop, drawing nothing and placing the cursor on the last column of row
        // 1.
        outcome.cursor = {1, grid.Cols() - 1};
        return outcome;
    }
    // Y keys not found stay as column 0 rather than being dropped, so the series count always
    // equals the number of Y keys.
    state.YCols.assign(keys.size() - 1, 0);
    for (std::size_t k = 1; k < keys.size(); ++k) state.YCols[k - 1] = FindKeyColumn(grid, keys[k]);

    // A title passed in wins and the group title comes next. An empty result leaves titleGiven
    // false, so the loop below builds the title from the keys.
    if (title.empty()) title = GetGroupTitle(state.YCols, graph.run.unitSystem);
    const bool titleGiven = !title.empty();

    state.MaxY = 0;
    Reset_Graph(graph);
    ChartDescription& chart = graph.chart;

    const int seriesCount = static_cast<int>(state.YCols.size());
    // Rows 0 and 1 are headers and data starts at row 2, so a 12-row grid gives 10 chart rows and
    // fewer than 3 rows give none.
    const int rowCount = std::max(0, grid.Rows() - 2);
    // Each series takes two adjacent columns, X then Y, both labelled with the Y key: 3 Y keys
    // give 6 columns, with series k using columns 2k and 2k+1.
    chart.data.columnLabels.assign(static_cast<std::size_t>(2 * seriesCount), std::string());
    chart.data.rowLabels.clear();
    chart.data.values.assign(static_cast<std::size_t>(rowCount),
                             std::vector<double>(static_cast<std::size_t>(2 * seriesCount), 0.0));
    for (int k = 0; k < seriesCount; ++k) {
        const int yCol = state.YCols[static_cast<std::size_t>(k)];
        const std::string& key = grid.Text(1, yCol);
        const auto xColumn = static_cast<std::size_t>(2 * k);
        chart.data.columnLabels[xColumn] = key;
        chart.data.columnLabels[xColumn + 1] = key;
        for (int r = 2; r < grid.Rows(); ++r) {
            auto& row = chart.data.values[static_cast<std::size_t>(r - 2)];
            row[xColumn] = LeadingNumber(grid.Text(r, state.XCol));
            const double y = LeadingNumber(grid.Text(r, yCol));
            row[xColumn + 1] = y;
            // MaxY is the largest Y across all series, starting from 0, so negative values never
            // lower it.
            if (y > state.MaxY) state.MaxY = y;
        }
        if (!titleGiven) {
            title += key;
            if (k + 1 < seriesCount) title += "/";
        }
    }

    // The X axis scales itself: round ends and divisions that every drawing of the chart
    // shows alike (the window, full screen, the enlarged copy) and the options read back.
    SetAutomaticScale(chart, false);

    const std::string xTitle = GetColumnTitle(state.XCol, graph.run.unitSystem);
    // From five series on, the chart title and the Y axis drop the key-joined text, while the
    // caller's `title` keeps it in full.
    const bool multiple = seriesCount >= 5;
    chart.title.text = graph.run.species + " : " + (multiple ? std::string("Multiple Vars") : title) + " vs " + xTitle;
    chart.xAxis.title = xTitle;
    chart.yAxis.title = multiple ? std::string("Mult. Vars") : title;

    // Fixes the Y axis from 0 to the rounded maximum in five divisions: a largest Y of 183.2 gives
    // 185, with divisions of 37.
    state.MaxY = RoundedMaximum(state.MaxY);
    chart.yAxis.scale.automatic = false;
    chart.yAxis.scale.maximum = state.MaxY;
    chart.yAxis.scale.minimum = 0;
    chart.yAxis.scale.majorDivisions = 5;

    EnableLegend(chart, true);
    outcome.drawn = true;
    outcome.cursor = {1, 1};
    return outcome;
}

// Redraws the current X and Y columns by rebuilding their key list from row 1. The Y axis title is
// read before GraphCustom resets the chart, so the existing title is passed in and kept.
GraphOutcome LineGraph(GraphContext& graph) {
    graph.chart.type = ChartType::XYLine;
    graph.state.MaxY = 0;
    std::string cols = graph.grid.Text(1, graph.state.XCol);
    for (int y : graph.state.YCols) cols += "," + graph.grid.Text(1, y);
    std::string title = graph.chart.yAxis.title;
    GraphOutcome outcome = GraphCustom(graph, cols, title);
    // After a failed X lookup this moves the cursor from the last column to column 1; after a
    // successful draw it is already 1.
    outcome.cursor.col = 1;
    return outcome;
}

// Refills the chart in place without resetting it, so titles and scales already set stay. It draws
// one bar series per Y column, labels each row with the X column's text rather than a number, and
// leaves MaxY untouched.
GraphOutcome BarGraph(GraphContext& graph) {
    const GraphGrid& grid = graph.grid;
    const GraphState& state = graph.state;
    ChartDescription& chart = graph.chart;
    chart.type = ChartType::Bar2D;

    const int rowCount = std::max(0, grid.Rows() - 2);
    const std::size_t seriesCount = state.YCols.size();
    chart.data.columnLabels.assign(seriesCount, std::string());
    chart.data.rowLabels.assign(static_cast<std::size_t>(rowCount), std::string());
    chart.data.values.assign(static_cast<std::size_t>(rowCount), std::vector<double>(seriesCount, 0.0));
    for (std::size_t s = 0; s < seriesCount; ++s) {
        chart.data.columnLabels[s] = grid.Text(1, state.YCols[s]);
        for (int r = 2; r < grid.Rows(); ++r) {
            chart.data.values[static_cast<std::size_t>(r - 2)][s] = LeadingNumber(grid.Text(r, state.YCols[s]));
        }
    }
    for (int r = 2; r < grid.Rows(); ++r) {
        chart.data.rowLabels[static_cast<std::size_t>(r - 2)] = grid.Text(r, state.XCol);
    }
    if (chart.yAxis.scale.automatic) SetAutomaticScale(chart, true);

    EnableLegend(chart, true);
    GraphOutcome outcome;
    outcome.drawn = true;
    outcome.cursor = {grid.Rows() - 1, state.XCol};
    return outcome;
}

std::string StandardGraphColumns(StandardGraph which) {
    switch (which) {
        case StandardGraph::Mai: return "SAGE,TMAI,MMAI,SMAI";
        case StandardGraph::BasalArea: return "SAGE,TBA,MBA,SBA";
        case StandardGraph::CumulativeMai: return "SAGE,CTMAI,CMMAI,CSMAI";
        case StandardGraph::CumulativeVolume: return "SAGE,CTVOL,CMVOL,CSVOL";
        case StandardGraph::Diameter: return "SAGE,TDBH,MDBH,SDBH";
        case StandardGraph::Frequency: return "SAGE,TF,MF,SF";
        case StandardGraph::Height: return "SAGE,TH,MH,SH";
        case StandardGraph::Volume: return "SAGE,TVOL,MVOL,SVOL";
    }
    return "";
}

std::string StandardGraphTitle(StandardGraph which, Units unitSystem) {
    const bool metric = IsMetric(unitSystem);
    switch (which) {
        case StandardGraph::Mai:
            return metric ? "M.A.I. (m³/ha/yr)" : "M.A.I. (ft³/acre/yr) SMAI (fbm/acre/yr)";
        case StandardGraph::BasalArea:
            return metric ? "Basal Area (m²/ha)" : "Basal Area (ft²/acre)";
        case StandardGraph::CumulativeMai:
            return metric ? "Cumulative M.A.I. (m³/ha/yr)" : "Cumulative M.A.I. (ft³/acre/yr) CSMAI (fbm/acre/yr)";
        case StandardGraph::CumulativeVolume:
            return metric ? "Cumulative Vol (m³/ha)" : "Cumulative Vol (ft³/acre) CSVOL (fbm/acre)";
        case StandardGraph::Diameter:
            return metric ? "Diameter (cm)" : "Diameter (in)";
        case StandardGraph::Frequency:
            return metric ? "Frequency (trees/ha)" : "Frequency (trees/acre)";
        case StandardGraph::Height:
            return metric ? "Height (m)" : "Height (ft)";
        case StandardGraph::Volume:
            return metric ? "Volume (m³/ha)" : "Volume (ft³/acre) SVOL (fbm/acre)";
    }
    return "";
}

// Draws a standard graph and then adjusts its Y scale. A frequency graph whose rounded maximum
// exceeds kFrequencyClamp is fixed at that value with 8 major divisions, and both automatic-scale
// options are cleared. A smaller frequency graph stays exactly as GraphCustom drew it.
GraphOutcome DrawStandardGraph(GraphContext& graph, StandardGraph which) {
    std::string title = StandardGraphTitle(which, graph.run.unitSystem);
    GraphOutcome outcome = GraphCustom(graph, StandardGraphColumns(which), title);
    if (!outcome.drawn) return outcome;
    if (which != StandardGraph::Frequency) {
        SetForcedMaximum(graph.chart, graph.options, "");
    } else if (graph.state.MaxY > kFrequencyClamp) {
        graph.options.autoScaleX = false;
        graph.options.autoScaleY = false;
        // Both axes are fixed now, the X axis where its automatic scale put it, so the options
        // show both "Auto Set" boxes cleared.
        graph.chart.xAxis.scale.automatic = false;
        ValueScale& y = graph.chart.yAxis.scale;
        y.automatic = false;
        y.maximum = kFrequencyClamp;
        y.majorDivisions = 8;
        SetForcedMaximum(graph.chart, graph.options, "6000");
    }
    return outcome;
}

// Graphs the columns between the two selection ends, taken in either order, against SAGE. With
// keys in grid order, ends 5 and 3 give "SAGE,MDBH,SDBH,TBA", and an end at column 1 is raised to
// 2. Selecting only column 1 gives the highlight message, while a range ending below 2 leaves no Y
// key and gives the nothing-to-graph message.
GraphOutcome GraphSelectedColumns(GraphContext& graph, int currentCol, int colSel) {
    graph.state.MaxY = 0;
    if (currentCol == 1 && colSel == 1) {
        GraphOutcome outcome;
        outcome.message = kHighlightColumnMessage;
        return outcome;
    }
    // SAGE is the X series, never one of the Y series.
    const int first = std::max(2, std::min(currentCol, colSel));
    const int last = std::max(currentCol, colSel);
    std::string cols = "SAGE";
    for (int c = first; c <= last; ++c) cols += "," + graph.grid.Text(1, c);
    std::string title;
    return GraphCustom(graph, cols, title);
}

}  // namespace kvr
