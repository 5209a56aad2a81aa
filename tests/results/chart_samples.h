#pragma once

// Small charts as the graph engine leaves them, for the chart window's tests: the M.A.I. of a
// stand thinned at age 30, whose age 30 therefore stands in two rows.

#include "chart_description.h"

#include <QColor>
#include <QImage>
#include <QSet>

namespace kvr::test {

inline constexpr double kAges[] = {10, 20, 30, 30, 40};
inline constexpr double kMai[3][5] = {
    {1.2, 2.5, 3.1, 2.4, 3.3},  // TMAI
    {0.4, 1.9, 2.6, 2.0, 2.9},  // MMAI
    {0, 0.7, 1.5, 1.1, 1.8},    // SMAI
};
inline constexpr const char* kMaiKeys[] = {"TMAI", "MMAI", "SMAI"};

inline ChartDescription MaiLines() {
    ChartDescription chart;
    chart.type = ChartType::XYLine;
    for (const char* key : kMaiKeys) chart.data.columnLabels.insert(chart.data.columnLabels.end(), {key, key});
    for (int row = 0; row < 5; ++row) {
        std::vector<double> cells;
        for (int s = 0; s < 3; ++s) cells.insert(cells.end(), {kAges[row], kMai[s][row]});
        chart.data.values.push_back(cells);
    }
    chart.title.text = "Red Spruce : M.A.I. (m\u00b3/ha/yr) vs Age (years)";
    chart.xAxis.title = "Age (years)";
    chart.xAxis.scale = {0, 40, true, 5, 0};
    chart.xAxis.majorGrid = GridPen::Dotted;
    chart.yAxis.title = "M.A.I. (m\u00b3/ha/yr)";
    chart.yAxis.scale = {0, 5, false, 5, 0};
    chart.yAxis.majorGrid = GridPen::Dotted;
    EnableLegend(chart, true);
    return chart;
}

inline ChartDescription MaiBars() {
    ChartDescription chart = MaiLines();
    chart.type = ChartType::Bar2D;
    chart.data.columnLabels = {"TMAI", "MMAI", "SMAI"};
    chart.data.values.clear();
    for (int row = 0; row < 5; ++row) {
        chart.data.values.push_back({kMai[0][row], kMai[1][row], kMai[2][row]});
        chart.data.rowLabels.push_back(row == 0 ? "10" : row == 1 ? "20" : row == 4 ? "40" : "30");
    }
    return chart;
}

// The number of distinct colours of a picture: a blank one has one or two.
inline int ColourCount(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) colours.insert(image.pixel(x, y));
    }
    return static_cast<int>(colours.size());
}

}  // namespace kvr::test
