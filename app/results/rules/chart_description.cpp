#include "chart_description.h"

#include <algorithm>

#include "number_text.h"

namespace kvr {
namespace {

const std::string& LabelAt(const std::vector<std::string>& labels, int index) {
    static const std::string kNone;
    return index >= 0 && index < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(index)] : kNone;
}

}  // namespace

const std::string& ChartData::ColumnLabel(int column) const { return LabelAt(columnLabels, column); }

const std::string& ChartData::RowLabel(int row) const { return LabelAt(rowLabels, row); }

const double* ChartData::Cell(int row, int column) const {
    if (row < 0 || row >= RowCount() || column < 0) return nullptr;
    const std::vector<double>& cells = values[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size())) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

int ChartDescription::SeriesCount() const {
    return LineMode() ? data.ColumnCount() / 2 : data.ColumnCount();
}

int ChartDescription::XColumnOf(int series) const { return LineMode() ? 2 * series : -1; }

int ChartDescription::YColumnOf(int series) const { return LineMode() ? 2 * series + 1 : series; }

void EnableLegend(ChartDescription& chart, bool enable) {
    chart.legend.visible = enable;
    if (enable) {
        chart.legend.fontName = "Arial";
        chart.legend.fontSize = 8;
        chart.legend.location = LegendLocation::BottomRight;
    }
}

AxisRange AutomaticRange(const ChartDescription& chart, bool yAxis) {
    AxisRange range;
    if (!yAxis && !chart.LineMode()) {
        range.maximum = std::max(1, chart.data.RowCount());
        return range;
    }
    bool any = false;
    double low = 0;
    double high = 0;
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        const int column = yAxis ? chart.YColumnOf(s) : chart.XColumnOf(s);
        for (const auto& row : chart.data.values) {
            if (column < 0 || column >= static_cast<int>(row.size())) continue;
            const double v = row[static_cast<size_t>(column)];
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    range.minimum = any ? std::min(0.0, low) : 0.0;
    range.maximum = any && high > range.minimum ? high : range.minimum + 1;
    return range;
}

void SetAutomaticScale(ChartDescription& chart, bool yAxis) {
    ValueScale& scale = yAxis ? chart.yAxis.scale : chart.xAxis.scale;
    const AxisRange range = AutomaticRange(chart, yAxis);
    scale.automatic = true;
    scale.minimum = range.minimum;
    scale.maximum = range.maximum;
}

void SetForcedMaximum(ChartDescription& chart, ChartOptionFlags& flags, const std::string& caption) {
    if (caption == flags.forcedMaximum) return;
    flags.forcedMaximum = caption;
    if (caption.empty()) {
        SetAutomaticScale(chart, true);
        return;
    }
    chart.yAxis.scale.automatic = false;
    chart.yAxis.scale.maximum = LeadingNumber(caption);
}

}  // namespace kvr
