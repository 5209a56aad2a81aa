/*
 * Holds plain-data chart helpers: bounds-checked lookups into a chart's number grid and labels,
 * the series-to-column mapping of the XY and bar layouts, the standard legend, and automatic axis
 * scaling. AutomaticRange gathers the finite values of an axis's columns and hands their extremes
 * to RoundRange, which picks a round step. SetAutomaticScale writes that range into the axis, and
 * SetForcedMaximum either fixes the Y maximum or falls back on automatic scaling.
 */
#include "chart_description.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"

namespace kvr {
namespace {

const std::string& LabelAt(const std::vector<std::string>& labels, int index) {
    // A static empty string, so an out-of-range index still yields a reference that stays valid
    // after the call.
    static const std::string kNone;
    return index >= 0 && index < static_cast<int>(labels.size()) ? labels[static_cast<std::size_t>(index)] : kNone;
}

}  // namespace

const std::string& ChartData::ColumnLabel(int column) const { return LabelAt(columnLabels, column); }

const std::string& ChartData::RowLabel(int row) const { return LabelAt(rowLabels, row); }

const double* ChartData::Cell(int row, int column) const {
    // Rows may differ in length, so the column is checked against that row's own size.
    if (row < 0 || row >= RowCount() || column < 0) return nullptr;
    const std::vector<double>& cells = values[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size())) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

int ChartDescription::SeriesCount() const {
    // In XY mode an odd last column has no partner and forms no series: 5 columns give 2 series.
    return LineMode() ? data.ColumnCount() / 2 : data.ColumnCount();
}

int ChartDescription::XColumnOf(int series) const { return LineMode() ? 2 * series : -1; }

int ChartDescription::YColumnOf(int series) const { return LineMode() ? 2 * series + 1 : series; }

void EnableLegend(ChartDescription& chart, bool enable) {
    chart.legend.visible = enable;
    // Turning the legend off changes only its visibility; the font and location set earlier stay.
    if (enable) {
        chart.legend.fontName = "Arial";
        chart.legend.fontSize = 8;
        chart.legend.location = LegendLocation::BottomRight;
    }
}

AxisRange RoundRange(double low, double high) {
    AxisRange range;
    if (!std::isfinite(low) || !std::isfinite(high)) return range;
    // The range always includes 0, so values 3 to 27 are scaled from 0.
    low = std::min(0.0, low);
    if (!(high > low)) high = low;
    // All values zero gives the default: 0 to 1 in 5 divisions.
    if (high == 0 && low == 0) return range;
    // The first round step, from a tenth of the span's order upward, that needs no more than
    // the most divisions with room beyond the largest and the smallest value. A step is m times
    // 10 to the power e; values are worked out as whole multiples of it, then divided by a
    // power of ten below 1, so that 0.1 steps end at 0.3 and not at 0.30000000000000004.
    const double span = high - low;
    // The search starts at the power of ten at or below a tenth of the span: span 27 gives 2.7, so
    // e starts at 0.
    const int lowest = static_cast<int>(std::floor(std::log10(span / kMostAutomaticDivisions)));
    for (int e = lowest; e < lowest + 40; ++e) {
        const double power = std::pow(10.0, std::abs(e));
        const auto value = [&](double units) { return e < 0 ? units / power : units * power; };
        for (const int m : {1, 2, 5}) {
            const double step = value(m);
            // Top is one step above the largest multiple at or below high. For 0 to 27, steps 1
            // and 2 need 28 and 14 divisions, and step 5 gives 0 to 30 in 6.
            const double top = std::floor(high / step) + 1;
            // Negative low gets one step below too: for -3 to 8, step 1 needs 13 divisions, while
            // step 2 gives bottom ceil(-1.5) - 1 = -2 and top 5, so -4 to 10 in 7.
            const double bottom = low < 0 ? std::ceil(low / step) - 1 : 0.0;
            if (top - bottom <= kMostAutomaticDivisions) {
                range.minimum = value(bottom * m);
                range.maximum = value(top * m);
                range.majorDivisions = static_cast<int>(top - bottom);
                return range;
            }
        }
    }
    // If no step within 40 powers of ten fits, the default range comes back.
    return range;
}

AxisRange AutomaticRange(const ChartDescription& chart, bool yAxis) {
    if (!yAxis && !chart.LineMode()) {
        AxisRange range;
        // Bar X axis: one division per row, and at least 1 when there are no rows.
        range.maximum = std::max(1, chart.data.RowCount());
        range.majorDivisions = std::max(1, chart.data.RowCount());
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
            // Non-finite values are skipped, as are columns beyond a row's length.
            if (!std::isfinite(v)) continue;
            low = any ? std::min(low, v) : v;
            high = any ? std::max(high, v) : v;
            any = true;
        }
    }
    return any ? RoundRange(low, high) : AxisRange{};
}

void SetAutomaticScale(ChartDescription& chart, bool yAxis) {
    ValueScale& scale = yAxis ? chart.yAxis.scale : chart.xAxis.scale;
    const AxisRange range = AutomaticRange(chart, yAxis);
    scale.automatic = true;
    scale.minimum = range.minimum;
    scale.maximum = range.maximum;
    scale.majorDivisions = range.majorDivisions;
}

void SetForcedMaximum(ChartDescription& chart, ChartOptionFlags& flags, const std::string& caption) {
    // An unchanged caption does nothing, so scale changes made since the last call are kept.
    if (caption == flags.forcedMaximum) return;
    flags.forcedMaximum = caption;
    if (caption.empty()) {
        SetAutomaticScale(chart, true);
        return;
    }
    // Only the maximum is fixed; the minimum and divisions stay as they were.
    chart.yAxis.scale.automatic = false;
    chart.yAxis.scale.maximum = LeadingNumber(caption);
}

}  // namespace kvr
