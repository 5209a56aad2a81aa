// The results window's graphs: each reads a copy of the table, lets the graph engine work on
// the chart window's chart and shows the result. The chart window is looked up at every
// graph, never kept, so a chart window closed with its close box is simply made anew.

#include "results_window.h"

#include "chart_custom.h"
#include "chart_options_window.h"
#include "chart_window.h"
#include "services.h"
#include "window_order.h"

namespace kvr {

GraphGrid Output::TableSnapshot() const {
    GraphGrid grid;
    grid.cells.resize(static_cast<std::size_t>(Table->Rows()));
    for (int r = 0; r < Table->Rows(); ++r) {
        auto& row = grid.cells[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(Table->Cols()));
        for (int c = 0; c < Table->Cols(); ++c) row.push_back(Table->TextMatrix(r, c).toStdString());
    }
    return grid;
}

void Output::DrawGraph(const std::function<GraphOutcome(GraphContext&)>& draw, bool fromTable) {
    const GraphGrid grid = fromTable ? TableSnapshot() : graphGrid_;
    const GraphRun run = fromTable ? GraphRun{Title->text().toStdString(), runUnitSystem_, runSpecies_} : graphRun_;
    // The engine works on a copy: a graph that draws nothing leaves the chart window alone
    // (and creates none).
    const Chart_Frm* loaded = LoadedChartWindow();
    ChartDescription chart = loaded ? loaded->Description() : ChartDescription{};
    GraphContext context{grid, run, graph_, chart, ChartOptions()};
    const GraphOutcome outcome = draw(context);

    if (outcome.cursor.row >= 0) Table->SetRow(outcome.cursor.row);
    if (outcome.cursor.col >= 0) Table->SetCol(outcome.cursor.col);
    if (!outcome.message.empty()) {
        ShowMessage(this, {QString::fromStdString(outcome.message), {}, MessageIcon::None, MessageButtons::Ok});
    }
    if (!outcome.drawn) return;
    if (fromTable) {
        graphGrid_ = grid;
        graphRun_ = run;
    }
    Chart_Frm& window = ChartWindow();
    window.Description() = std::move(chart);
    window.SetStandTitle(QString::fromStdString(run.title));
    window.ShowChart();
}

void Output::GraphCustom(const std::string& cols, std::string& title) {
    DrawGraph([&](GraphContext& graph) { return kvr::GraphCustom(graph, cols, title); }, true);
}

void Output::LineGraph() {
    DrawGraph([](GraphContext& graph) { return kvr::LineGraph(graph); }, false);
}

void Output::BarGraph() {
    DrawGraph([](GraphContext& graph) { return kvr::BarGraph(graph); }, false);
}

void Output::DrawStandard(StandardGraph which) {
    DrawGraph([which](GraphContext& graph) { return DrawStandardGraph(graph, which); }, true);
}

void Output::btnGrphCust_Click() {
    BringToTop(&CustomChartDialog());
    Table->SetCol(1);
}

void Output::btnGrphCol_Click() {
    const int col = Table->Col();
    const int colSel = Table->ColSel();
    DrawGraph([col, colSel](GraphContext& graph) { return GraphSelectedColumns(graph, col, colSel); }, true);
}

void Output::graphMai_Click() { DrawStandard(StandardGraph::Mai); }
void Output::grphBa_Click() { DrawStandard(StandardGraph::BasalArea); }
void Output::grphCumMai_Click() { DrawStandard(StandardGraph::CumulativeMai); }
void Output::grphCumVol_Click() { DrawStandard(StandardGraph::CumulativeVolume); }
void Output::grphDiameter_Click() { DrawStandard(StandardGraph::Diameter); }
void Output::grphFrequency_Click() { DrawStandard(StandardGraph::Frequency); }
void Output::grphHeight_Click() { DrawStandard(StandardGraph::Height); }
void Output::grphVolume_Click() { DrawStandard(StandardGraph::Volume); }

Chart_Custom& CustomChartDialog() {
    static Chart_Custom* dialog = [] {
        auto* custom = new Chart_Custom;
        custom->graph = [](const std::string& cols) {
            std::string title;
            ResultsWindow().GraphCustom(cols, title);
        };
        return custom;
    }();
    return *dialog;
}

}  // namespace kvr
