#pragma once

// Small charts as the graph engine leaves them, for the chart window's tests: the M.A.I. of a
// stand thinned at age 30, whose age 30 therefore stands in two rows.

#include "chart_description.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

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

// What a picture of an XY chart shows of its plot, read off its pixels alone (a white chart,
// alone or within a margin of one other colour).
// - frame: the plot's frame, from the Y axis line (the longest upright line that is not white)
//   to the right end of the X axis line along its foot;
// - yTicks: the ticks left of the Y axis line (the runs of ink in the column 4 pixels left of
//   it, between the labels and the line), and the row where each begins;
// - yGridRows: the rows of the grid lines across the plot (dark ink just right of the Y axis
//   line, where no series is drawn);
// - inset: how close the pixels of `series` inside the frame come to each side of it (left,
//   top, right, bottom); a point marker cut by the frame comes to 0 or 1.
struct PlotSeen {
    QRect frame;
    int yTicks = 0;
    std::vector<int> yTickRows;
    std::vector<int> yGridRows;
    int inset[4] = {INT_MAX, INT_MAX, INT_MAX, INT_MAX};
    int seriesPixels = 0;
    int LeastInset() const { return *std::min_element(std::begin(inset), std::end(inset)); }
    std::string Describe() const {
        return "frame " + std::to_string(frame.left()) + "," + std::to_string(frame.top()) + " to " +
               std::to_string(frame.right()) + "," + std::to_string(frame.bottom()) + ", insets " +
               std::to_string(inset[0]) + " " + std::to_string(inset[1]) + " " + std::to_string(inset[2]) + " " +
               std::to_string(inset[3]) + ", " + std::to_string(seriesPixels) + " series pixels";
    }
};

inline bool NearColour(QRgb pixel, QColor colour, int tolerance = 30) {
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green()) +
               std::abs(qBlue(pixel) - colour.blue()) <
           tolerance;
}

inline PlotSeen SeePlot(const QImage& image, QColor series) {
    const QImage picture = image.convertToFormat(QImage::Format_RGB32);
    // Around a chart on the screen lies the window's own colour: no ink either.
    const QRgb margin = picture.pixel(0, 0);
    const auto ink = [&](int x, int y) {
        const QRgb pixel = picture.pixel(x, y);
        return pixel != qRgb(255, 255, 255) && pixel != margin;
    };
    PlotSeen seen;
    // The Y axis line: the longest upright run of ink.
    int best = 0, axisX = -1, top = 0, bottom = 0;
    for (int x = 0; x < picture.width(); ++x) {
        int run = 0;
        for (int y = 0; y < picture.height(); ++y) {
            run = ink(x, y) ? run + 1 : 0;
            if (run > best) best = run, axisX = x, bottom = y, top = y - run + 1;
        }
    }
    if (axisX < 0 || best < 20) return seen;
    // The X axis line at the foot of the Y axis line (the ticks below it may lengthen that), as far right as
    // it runs.
    int right = axisX;
    const int foot = bottom;
    for (int y = std::max(0, foot - 8); y <= std::min(picture.height() - 1, foot + 3); ++y) {
        int end = axisX;
        while (end + 1 < picture.width() && ink(end + 1, y)) ++end;
        if (end > right) right = end, bottom = y;
    }
    seen.frame = QRect(QPoint(axisX, top), QPoint(right, bottom));
    if (axisX >= 4) {
        bool inRun = false;
        for (int y = std::max(0, top - 2); y <= std::min(picture.height() - 1, bottom + 2); ++y) {
            const bool tick = ink(axisX - 4, y);
            if (tick && !inRun) seen.yTickRows.push_back(y);
            seen.yTicks += tick && !inRun;
            inRun = tick;
        }
    }
    bool inGrid = false;
    for (int y = top + 1; y < bottom; ++y) {
        bool dark = false;
        for (int x = axisX + 1; x <= std::min(picture.width() - 1, axisX + 5); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            dark = dark || qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 384;
        }
        if (dark && !inGrid) seen.yGridRows.push_back(y);
        inGrid = dark;
    }
    for (int y = top + 1; y < bottom; ++y) {
        for (int x = axisX + 1; x < right; ++x) {
            if (!NearColour(picture.pixel(x, y), series)) continue;
            ++seen.seriesPixels;
            seen.inset[0] = std::min(seen.inset[0], x - axisX);
            seen.inset[1] = std::min(seen.inset[1], y - top);
            seen.inset[2] = std::min(seen.inset[2], right - x);
            seen.inset[3] = std::min(seen.inset[3], bottom - y);
        }
    }
    return seen;
}

// One series of a stand's figures against age, 10 to 120 years, whose largest value is `top`,
// on the Y scale the graphs give it (0 to the next multiple of 5 above its whole part, in 5
// divisions) and an age scale fixed at 0 to 120: the top point lies just below the scale's end
// and the last age on its end. `rising` puts the largest value last (a volume), else first
// (a frequency); the first values of a rising series are 0, on the scale's foot.
inline ChartDescription OneSeriesToTheScalesEnd(const char* key, double top, bool rising) {
    ChartDescription chart;
    chart.type = ChartType::XYLine;
    chart.data.columnLabels = {key, key};
    for (int age = 10; age <= 120; age += 10) {
        const double share = rising ? std::max(0.0, (age - 30) / 90.0) : 1.0 / (1 + (age - 10) / 12.0);
        chart.data.values.push_back({static_cast<double>(age), share * top});
    }
    chart.title.text = std::string("White Pine : ") + key + " vs Age (years)";
    chart.xAxis.title = "Age (years)";
    chart.xAxis.scale = {0, 120, false, 12, 0};
    chart.xAxis.majorGrid = GridPen::Dotted;
    chart.yAxis.title = key;
    const double whole = static_cast<double>(static_cast<long long>(top));
    chart.yAxis.scale = {0, whole + 5 - static_cast<double>(static_cast<long long>(whole) % 5), false, 5, 0};
    chart.yAxis.majorGrid = GridPen::Dotted;
    EnableLegend(chart, true);
    return chart;
}

}  // namespace kvr::test
