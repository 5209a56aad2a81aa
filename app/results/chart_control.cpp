#include "chart_control.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "number_text.h"
#include "twips.h"

namespace kvr {
namespace {

// Diameter of a data point in pixels, and the width of a series' line.
constexpr qreal kPointSize = 8;
constexpr double kSeriesLineWidth = 2;

// Width of a bar group as a share of its row's room along the axis.
constexpr double kBarGroupWidth = 0.5;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QColor Colour(const ChartColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

QFont ChartFont(const std::string& family, int points) {
    QFont font(Text(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(std::max(1, points));
    return font;
}

// The axes' labels and titles.
QFont AxisLabelFont() { return ChartFont("Arial", 9); }
QFont AxisTitleFont() { return ChartFont("Arial", 10); }

double Value(const ChartDescription& chart, int row, int column) {
    const double* value = chart.data.Cell(row, column);
    return value && std::isfinite(*value) ? *value : 0;
}

QString ColumnLabel(const ChartDescription& chart, int column) { return Text(chart.data.ColumnLabel(column)); }

// The range an axis is drawn over: the scale's, made usable.
std::pair<double, double> DrawnRange(const ValueScale& scale) {
    const double low = std::isfinite(scale.minimum) ? scale.minimum : 0;
    double high = std::isfinite(scale.maximum) ? scale.maximum : low + 1;
    if (!(high > low)) high = low + 1;
    return {low, high};
}

// Margins around the drawing, the blank between a text and what it labels, and the least
// length of an axis.
constexpr double kMargin = 10;
constexpr double kTextGap = 4;
constexpr double kLeastAxisLength = 40;
// Blank space kept around each tick label.
constexpr double kLabelGap = 12;
// The smallest font a crowded row label of a bar chart is drawn in.
constexpr double kLeastLabelPoints = 6;
// A major tick's length outside the frame and a minor tick's.
constexpr double kMajorTickLength = 5;
constexpr double kMinorTickLength = 3;
// Ticks and grid lines stand at least this far apart: closer, they would make a solid hatch.
constexpr double kLeastLineSpacing = 6;
// Tick labels carry at most this many decimals; a label lies no further off its tick's value
// than this share of the step between two labels.
constexpr int kMostDecimals = 6;
constexpr double kLabelTolerance = 0.05;

// The room left inside the frame beyond each end of a value scale, in pixels: half of a point
// marker, its edge and a line's width, so that a point at the end of the scale, its marker and
// the line to it are drawn whole.
constexpr double kPlotPadding = kPointSize / 2 + 2;

QPen GridPen() { return QPen(Qt::black, 1, Qt::DotLine); }
QPen AxisPen() { return QPen(Qt::black, 1); }

// `value` as a tick label with `decimals` decimals ("-0" shown as "0"); `step` is the step
// between two labels, against which a rounding error shows as 0.
QString LabelText(double value, int decimals, double step) {
    if (std::abs(value) < std::abs(step) * 1e-9) value = 0;
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-') && text.toDouble() == 0) text.remove(0, 1);
    return text;
}

// The fewest decimals with which each label of the values `first + i * step` (i from 0 to
// `count` - 1) lies within kLabelTolerance of a step of its value; the labels of neighbours
// then always differ. A long run of labels is judged by its first and last ones.
int LabelDecimals(double first, double step, int count) {
    constexpr int kJudged = 200;
    const double tolerance = std::abs(step) * kLabelTolerance;
    for (int decimals = 0; decimals < kMostDecimals; ++decimals) {
        bool close = true;
        for (int i = 0; i < count && close; ++i) {
            if (i == kJudged && count > 2 * kJudged) i = count - kJudged;
            const double value = first + i * step;
            close = std::abs(LabelText(value, decimals, step).toDouble() - value) <= tolerance;
        }
        if (close) return decimals;
    }
    return kMostDecimals;
}

// The series colours: five of a common chart palette first, then colours chosen each as far from all
// before it as could be (none too light for a white backdrop, none too dark to tell from the
// black point edges).
constexpr QRgb kPalette[kSeriesColours] = {
    0x209fdf, 0x99ca53, 0xf6a625, 0x6d5fd5, 0xbf593e, 0x004000, 0x00e000, 0xe000c0,
    0x400080, 0xe0a0e0, 0x800000, 0x208060, 0x00e080, 0x0020e0, 0x608000, 0xe00040,
    0x60e0c0, 0x8000e0, 0x604040, 0xa02080, 0xe060a0, 0x808080, 0xc0e000, 0x004080,
};

// A data point (and its legend swatch): the series' shape in its colour with an edge of `edge`.
QImage PointMarker(PointShape shape, const QColor& fill, const QColor& edge, qreal size) {
    const int side = std::max(4, static_cast<int>(std::ceil(size)));
    QImage marker(side, side, QImage::Format_ARGB32_Premultiplied);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    const QRectF box(0.5, 0.5, side - 1, side - 1);
    switch (shape) {
        case PointShape::Disc: painter.drawEllipse(box); break;
        case PointShape::Square: painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5)); break;
        case PointShape::Triangle:
            painter.drawPolygon(QPolygonF{{box.center().x(), box.top()}, box.bottomRight(), box.bottomLeft()});
            break;
        case PointShape::Diamond:
            painter.drawPolygon(QPolygonF{{box.center().x(), box.top()},
                                          {box.right(), box.center().y()},
                                          {box.center().x(), box.bottom()},
                                          {box.left(), box.center().y()}});
            break;
    }
    return marker;
}

// The legend's look: swatch size, the blank beside a swatch, between entries and around rows.
constexpr double kSwatchSize = 10;
constexpr double kSwatchGap = 4;
constexpr double kEntryGap = 14;
constexpr double kLegendRowGap = 3;
constexpr double kLegendPad = 8;

QFont LegendFont(const ChartDescription& chart) {
    return ChartFont(chart.legend.fontName, chart.legend.fontSize);
}

// A value axis as drawn.
struct AxisPlan {
    bool horizontal = false;
    double low = 0;   // the scale's ends
    double high = 1;
    AxisTicks ticks;
    int minorInside = 0;  // minor lines drawn inside each major division
    bool majorGrid = false;
    bool minorGrid = false;
};

// Where `value` lies along `inner` (the scale's ends at its edges) on the axis of `plan`.
double Place(const AxisPlan& plan, const QRectF& inner, double value) {
    const double share = (value - plan.low) / (plan.high - plan.low);
    return plan.horizontal ? inner.left() + share * inner.width() : inner.bottom() - share * inner.height();
}

AxisPlan PlanAxis(const ChartAxis& settings, double length, const QFont& labelFont, bool horizontal) {
    AxisPlan plan;
    plan.horizontal = horizontal;
    std::tie(plan.low, plan.high) = DrawnRange(settings.scale);
    plan.ticks = TicksToDraw(settings.scale, length, labelFont, horizontal);
    plan.majorGrid = settings.majorGrid != GridPen::None;
    plan.minorGrid = settings.minorGrid != GridPen::None;
    const int minor = std::max(0, settings.scale.minorDivisions);
    const double division = length / std::max(1, plan.ticks.count - 1);
    if (plan.ticks.drawEvery == 1 && minor > 0 && division / (minor + 1.0) >= kLeastLineSpacing) {
        plan.minorInside = minor;
    }
    return plan;
}

// The widest label of an axis.
double WidestLabel(const AxisTicks& ticks, const QFontMetricsF& metrics) {
    double widest = 0;
    for (int i = 0; i < ticks.count; i += ticks.labelEvery) {
        widest = std::max(widest, metrics.horizontalAdvance(TickLabel(ticks, i)));
    }
    return widest;
}

// `text` broken at blanks into lines no wider than `width` in `font` (a word wider than that
// stands on a line of its own).
QStringList FittedLines(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width) return {text};
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines;
}

// A text as drawn: read left to right in `box`, or upright (from the foot up) in it.
struct PlacedText {
    QString text;
    QRectF box;
    QFont font;
    int flags = Qt::AlignCenter;
    bool upright = false;
};

// Everything a chart is drawn with at one size: the window, full screen and the picture are
// drawn from this alone.
struct ChartLayout {
    bool bars = false;
    QRectF plot;   // the frame
    QRectF inner;  // the plot less the room kept beyond the scales' ends
    AxisPlan x;    // lines only
    AxisPlan y;
    int rows = 0;  // the data rows (bars: a group each, side by side across the plot)
    std::vector<PlacedText> texts;
    LegendPlace legend;
};

// The labels of a bar chart's rows `length` pixels long: across when they fit, else upright in
// a smaller font where the axis's own font is taller than a row's room, and where even the
// smallest is, every k-th row labelled.
struct RowLabels {
    QFont font;
    bool upright = false;
    int every = 1;
    double depth = 0;  // the room they take below the axis
};
RowLabels PlanRowLabels(const ChartDescription& chart, double length, const QFont& labelFont) {
    RowLabels labels;
    labels.font = labelFont;
    const int rows = chart.data.RowCount();
    labels.depth = QFontMetricsF(labelFont).height();
    if (rows == 0) return labels;
    const auto widest = [&](const QFont& font) {
        double width = 0;
        for (int row = 0; row < rows; ++row) {
            width = std::max(width, QFontMetricsF(font).horizontalAdvance(Text(chart.data.RowLabel(row))));
        }
        return width;
    };
    const double each = length / rows;
    if (widest(labelFont) + kLabelGap <= each) return labels;
    labels.upright = true;
    while (QFontMetricsF(labels.font).height() + kLabelGap > each && labels.font.pointSizeF() > kLeastLabelPoints) {
        labels.font.setPointSizeF(std::max(kLeastLabelPoints, labels.font.pointSizeF() - 0.5));
    }
    labels.every = std::max(1, static_cast<int>(std::ceil((QFontMetricsF(labels.font).height() + kLabelGap) / each - 1e-9)));
    labels.depth = widest(labels.font);
    return labels;
}

ChartLayout LayOut(const ChartDescription& chart, QSizeF size) {
    ChartLayout layout;
    layout.bars = !chart.LineMode();
    layout.rows = chart.data.RowCount();
    const QFont labelFont = AxisLabelFont();
    const QFont axisTitleFont = AxisTitleFont();
    const QFont titleFont = ChartFont(chart.title.fontName, chart.title.fontSize);
    const QFontMetricsF labelMetrics(labelFont);
    const double titleLine = QFontMetricsF(axisTitleFont).lineSpacing();

    layout.legend = PlaceLegend(chart, size);
    const double foot = layout.legend.entries.empty() ? size.height() - kMargin : layout.legend.area.top();

    double top = kMargin;
    if (!chart.title.text.empty()) {
        const QStringList lines = FittedLines(Text(chart.title.text), titleFont, size.width() - 2 * kMargin);
        const QRectF box(kMargin, top, size.width() - 2 * kMargin,
                         static_cast<double>(lines.size()) * QFontMetricsF(titleFont).lineSpacing());
        layout.texts.push_back({lines.join(u'\n'), box, titleFont, Qt::AlignHCenter | Qt::AlignTop});
        top = box.bottom() + kTextGap;
    }
    // Half a label above the top tick.
    top += labelMetrics.height() / 2;

    // The plot's size depends on the room its labels take, which depends on its size: laid out
    // from a first guess, then again from the first result.
    const QString xTitle = Text(chart.xAxis.title);
    const QString yTitle = Text(chart.yAxis.title);
    QStringList xTitleLines, yTitleLines;
    RowLabels rowLabels;
    QRectF plot(QPointF(kMargin + 70, top), QPointF(size.width() - kMargin - 20, foot - 60));
    for (int pass = 0; pass < 2; ++pass) {
        const double across = std::max(kLeastAxisLength, plot.width());
        xTitleLines = xTitle.isEmpty() ? QStringList() : FittedLines(xTitle, axisTitleFont, across);
        double below;  // the labels' room below the axis
        double right = size.width() - kMargin;
        if (layout.bars) {
            rowLabels = PlanRowLabels(chart, across, labelFont);
            below = rowLabels.depth;
        } else {
            layout.x = PlanAxis(chart.xAxis, across - 2 * kPlotPadding, labelFont, true);
            below = labelMetrics.height();
            const double lastLabel = labelMetrics.horizontalAdvance(TickLabel(layout.x.ticks, layout.x.ticks.count - 1));
            right -= std::max(0.0, lastLabel / 2 - kPlotPadding);
        }
        const double bottom = foot - kTextGap - static_cast<double>(xTitleLines.size()) * titleLine -
                              (xTitleLines.isEmpty() ? 0 : kTextGap) - below - 2 - kMajorTickLength;
        const double upright = std::max(kLeastAxisLength, bottom - top);
        layout.y = PlanAxis(chart.yAxis, upright - (layout.bars ? 1 : 2) * kPlotPadding, labelFont, false);
        yTitleLines = yTitle.isEmpty() ? QStringList() : FittedLines(yTitle, axisTitleFont, upright);
        const double left = kMargin + static_cast<double>(yTitleLines.size()) * titleLine +
                            (yTitleLines.isEmpty() ? 0 : kTextGap) + WidestLabel(layout.y.ticks, labelMetrics) +
                            kTextGap + kMajorTickLength;
        plot = QRectF(QPointF(left, top), QPointF(std::max(left + kLeastAxisLength, right), top + upright));
    }
    layout.plot = plot;
    // Bars stand on the scale's foot and fill their rows' room across; points keep room at
    // every end.
    layout.inner = layout.bars ? plot.adjusted(0, kPlotPadding, 0, 0)
                               : plot.adjusted(kPlotPadding, kPlotPadding, -kPlotPadding, -kPlotPadding);

    // The tick labels.
    const double labelHeight = labelMetrics.height();
    const auto addLabels = [&](const AxisPlan& plan) {
        for (int i = 0; i < plan.ticks.count; i += plan.ticks.labelEvery) {
            const QString text = TickLabel(plan.ticks, i);
            const double width = std::ceil(labelMetrics.horizontalAdvance(text)) + 1;
            const double at = Place(plan, layout.inner, plan.ticks.anchor + i * plan.ticks.interval);
            const QRectF box = plan.horizontal
                                   ? QRectF(at - width / 2, plot.bottom() + kMajorTickLength + 2, width, labelHeight)
                                   : QRectF(plot.left() - kMajorTickLength - kTextGap - width, at - labelHeight / 2,
                                            width, labelHeight);
            layout.texts.push_back({text, box, labelFont, Qt::AlignCenter});
        }
    };
    addLabels(layout.y);
    if (layout.bars) {
        const double each = layout.inner.width() / std::max(1, layout.rows);
        const QFontMetricsF metrics(rowLabels.font);
        for (int row = 0; row < layout.rows; row += rowLabels.every) {
            const QString text = Text(chart.data.RowLabel(row));
            const double width = std::ceil(metrics.horizontalAdvance(text)) + 1;
            const double middle = layout.inner.left() + (row + 0.5) * each;
            const double from = plot.bottom() + kMajorTickLength + 2;
            if (rowLabels.upright) {
                layout.texts.push_back({text, QRectF(middle - metrics.height() / 2, from, metrics.height(), width),
                                        rowLabels.font, Qt::AlignRight | Qt::AlignVCenter, true});
            } else {
                layout.texts.push_back({text, QRectF(middle - width / 2, from, width, metrics.height()), rowLabels.font,
                                        Qt::AlignCenter});
            }
        }
    } else {
        addLabels(layout.x);
    }

    // The axis titles: across under the plot, upright beside it.
    if (!xTitleLines.isEmpty()) {
        const double height = static_cast<double>(xTitleLines.size()) * titleLine;
        layout.texts.push_back({xTitleLines.join(u'\n'), QRectF(plot.left(), foot - kTextGap - height, plot.width(), height),
                                axisTitleFont, Qt::AlignHCenter | Qt::AlignTop});
    }
    if (!yTitleLines.isEmpty()) {
        const double width = static_cast<double>(yTitleLines.size()) * titleLine;
        layout.texts.push_back({yTitleLines.join(u'\n'), QRectF(kMargin, plot.top(), width, plot.height()),
                                axisTitleFont, Qt::AlignHCenter | Qt::AlignTop, true});
    }
    return layout;
}

// The rectangle of the bar of `series` at `row`.
QRectF BarRect(const ChartLayout& layout, const ChartDescription& chart, int series, int row) {
    const int sets = std::max(1, chart.SeriesCount());
    const double each = layout.inner.width() / std::max(1, layout.rows);
    const double group = each * kBarGroupWidth;
    const double width = group / sets;
    const double left = layout.inner.left() + (row + 0.5) * each - group / 2 + series * width;
    const double base = Place(layout.y, layout.inner, std::clamp(0.0, layout.y.low, layout.y.high));
    const double top = Place(layout.y, layout.inner, Value(chart, row, chart.YColumnOf(series)));
    return QRectF(QPointF(left, std::min(base, top)), QPointF(left + width, std::max(base, top)));
}

// Where the data point of `series` at `row` is drawn (bars: the middle of the bar).
std::optional<QPointF> PointAt(const ChartLayout& layout, const ChartDescription& chart, int series, int row) {
    if (row < 0 || row >= chart.data.RowCount() || series < 0 || series >= chart.SeriesCount()) return std::nullopt;
    if (layout.bars) return BarRect(layout, chart, series, row).center();
    return QPointF(Place(layout.x, layout.inner, Value(chart, row, chart.XColumnOf(series))),
                   Place(layout.y, layout.inner, Value(chart, row, chart.YColumnOf(series))));
}

// The lines across the plot at the drawn divisions of an axis (grid), or the ticks pointing
// away from it.
void PaintDivisions(QPainter& painter, const ChartLayout& layout, const AxisPlan& plan, bool grid) {
    const QRectF& plot = layout.plot;
    const auto across = [&](double value, double from, double to) {
        const double at = Place(plan, layout.inner, value);
        painter.drawLine(plan.horizontal ? QLineF(at, plot.bottom() - from, at, plot.bottom() - to)
                                         : QLineF(plot.left() + from, at, plot.left() + to, at));
    };
    const AxisTicks& t = plan.ticks;
    const double depth = plan.horizontal ? plot.height() : plot.width();
    if (plan.minorInside > 0 && (!grid || plan.minorGrid)) {
        for (int i = 0; i + 1 < t.count; ++i) {
            for (int m = 1; m <= plan.minorInside; ++m) {
                const double value = t.anchor + (i + m / (plan.minorInside + 1.0)) * t.interval;
                if (grid) across(value, 0, depth);
                else across(value, 0, -kMinorTickLength);
            }
        }
    }
    if (grid && !plan.majorGrid) return;
    for (int i = 0; i < t.count; i += t.drawEvery) {
        across(t.anchor + i * t.interval, 0, grid ? depth : -kMajorTickLength);
    }
}

// The row boundaries of a bar chart: grid lines or ticks.
void PaintRowBoundaries(QPainter& painter, const ChartLayout& layout, bool grid) {
    const QRectF& plot = layout.plot;
    const double each = layout.inner.width() / std::max(1, layout.rows);
    const int step = std::max(1, static_cast<int>(std::ceil(kLeastLineSpacing / std::max(each, 1e-9) - 1e-9)));
    for (int row = 0; row <= layout.rows; row += step) {
        const double at = layout.inner.left() + row * each;
        painter.drawLine(grid ? QLineF(at, plot.top(), at, plot.bottom())
                              : QLineF(at, plot.bottom(), at, plot.bottom() + kMajorTickLength));
    }
}

void PaintText(QPainter& painter, const PlacedText& text) {
    painter.setFont(text.font);
    if (!text.upright) {
        painter.drawText(text.box, text.flags, text.text);
        return;
    }
    painter.save();
    painter.translate(text.box.bottomLeft());
    painter.rotate(-90);
    painter.drawText(QRectF(0, 0, text.box.height(), text.box.width()), text.flags, text.text);
    painter.restore();
}

void PaintLegend(QPainter& painter, const ChartLayout& layout, const ChartDescription& chart) {
    painter.setFont(LegendFont(chart));
    for (std::size_t s = 0; s < layout.legend.entries.size(); ++s) {
        const LegendEntry& entry = layout.legend.entries[s];
        const int series = static_cast<int>(s);
        const PointShape shape = layout.bars ? PointShape::Square : SeriesShape(series);
        painter.drawImage(entry.swatch.topLeft(),
                          PointMarker(shape, SeriesColour(series), Colour(chart.pointEdge), entry.swatch.width()));
        painter.setPen(Qt::black);
        painter.drawText(entry.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entry.name);
    }
}

// The whole chart: backdrop, grid, series, frame and ticks, texts and legend.
void PaintChart(QPainter& painter, const ChartLayout& layout, const ChartDescription& chart, QSizeF size) {
    painter.fillRect(QRectF(QPointF(0, 0), size), Colour(chart.backdrop));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(GridPen());
    if (layout.bars) {
        if (chart.xAxis.majorGrid != GridPen::None) PaintRowBoundaries(painter, layout, true);
    } else {
        PaintDivisions(painter, layout, layout.x, true);
    }
    PaintDivisions(painter, layout, layout.y, true);

    painter.save();
    painter.setClipRect(layout.plot.adjusted(0, 0, 1, 1));
    const int seriesCount = chart.SeriesCount();
    if (layout.bars) {
        painter.setPen(QPen(Colour(chart.pointEdge), 1));
        for (int s = 0; s < seriesCount; ++s) {
            painter.setBrush(SeriesColour(s));
            for (int row = 0; row < layout.rows; ++row) painter.drawRect(BarRect(layout, chart, s, row));
        }
    } else {
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int s = 0; s < seriesCount; ++s) {
            QPolygonF line;
            for (int row = 0; row < layout.rows; ++row) line << *PointAt(layout, chart, s, row);
            painter.setPen(QPen(SeriesColour(s), kSeriesLineWidth));
            painter.drawPolyline(line);
        }
        for (int s = 0; s < seriesCount; ++s) {
            const QImage marker = PointMarker(SeriesShape(s), SeriesColour(s), Colour(chart.pointEdge), kPointSize);
            const QPointF half(marker.width() / 2.0, marker.height() / 2.0);
            for (int row = 0; row < layout.rows; ++row) painter.drawImage(*PointAt(layout, chart, s, row) - half, marker);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    painter.restore();

    // The frame along the foot and the left of the plot, the room at the scales' ends included,
    // and the ticks pointing away from it.
    painter.setPen(AxisPen());
    painter.drawLine(QLineF(layout.plot.topLeft(), layout.plot.bottomLeft()));
    painter.drawLine(QLineF(layout.plot.bottomLeft(), layout.plot.bottomRight()));
    if (layout.bars) {
        PaintRowBoundaries(painter, layout, false);
    } else {
        PaintDivisions(painter, layout, layout.x, false);
    }
    PaintDivisions(painter, layout, layout.y, false);

    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::black);
    for (const PlacedText& text : layout.texts) PaintText(painter, text);
    PaintLegend(painter, layout, chart);
}

// The data point drawn nearest to `at`: within a point's reach of it, or of the line through
// the series' points.
constexpr double kPointReach = kPointSize;
constexpr double kLineReach = 4;

double DistanceToSegment(QPointF at, QPointF from, QPointF to) {
    const QPointF d = to - from;
    const double length = QPointF::dotProduct(d, d);
    const double share = length > 0 ? std::clamp(QPointF::dotProduct(at - from, d) / length, 0.0, 1.0) : 0;
    const QPointF nearest = from + share * d - at;
    return std::hypot(nearest.x(), nearest.y());
}

std::optional<std::pair<int, int>> PointHit(const ChartLayout& layout, const ChartDescription& chart, QPointF at) {
    const int seriesCount = chart.SeriesCount();
    if (layout.bars) {
        for (int s = 0; s < seriesCount; ++s) {
            for (int row = 0; row < layout.rows; ++row) {
                if (BarRect(layout, chart, s, row).adjusted(-1, -1, 1, 1).contains(at)) return std::pair{s, row};
            }
        }
        return std::nullopt;
    }
    const auto nearestOf = [&](int s) {
        std::pair<int, double> best{-1, std::numeric_limits<double>::max()};
        for (int row = 0; row < layout.rows; ++row) {
            const QPointF p = *PointAt(layout, chart, s, row) - at;
            const double distance = std::hypot(p.x(), p.y());
            if (distance < best.second) best = {row, distance};
        }
        return best;
    };
    std::optional<std::pair<int, int>> hit;
    double best = kPointReach;
    for (int s = 0; s < seriesCount; ++s) {
        const auto [row, distance] = nearestOf(s);
        if (row >= 0 && distance <= best) best = distance, hit = std::pair{s, row};
    }
    if (hit) return hit;
    best = kLineReach;
    for (int s = 0; s < seriesCount; ++s) {
        for (int row = 0; row + 1 < layout.rows; ++row) {
            const double distance =
                DistanceToSegment(at, *PointAt(layout, chart, s, row), *PointAt(layout, chart, s, row + 1));
            if (distance <= best) best = distance, hit = std::pair{s, nearestOf(s).first};
        }
    }
    return hit;
}

}  // namespace

QColor SeriesColour(int series) {
    return QColor::fromRgb(kPalette[static_cast<std::size_t>(std::max(0, series) % kSeriesColours)]);
}

PointShape SeriesShape(int series) { return static_cast<PointShape>(std::max(0, series) % 4); }

LegendPlace PlaceLegend(const ChartDescription& chart, QSizeF size) {
    LegendPlace place;
    if (!chart.legend.visible) return place;
    const QFontMetricsF metrics(LegendFont(chart));
    const double rowHeight = std::ceil(std::max(kSwatchSize, metrics.height()));
    const double width = std::max(1.0, size.width() - 2 * kLegendPad);
    // Entries fill rows from the left; a row is then centred.
    std::vector<std::vector<LegendEntry>> rows(1);
    std::vector<double> rowWidths(1, 0);
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        LegendEntry entry;
        entry.name = ColumnLabel(chart, chart.YColumnOf(s));
        const double textWidth = std::ceil(metrics.horizontalAdvance(entry.name)) + 1;
        const double entryWidth = kSwatchSize + kSwatchGap + textWidth;
        double& used = rowWidths.back();
        if (!rows.back().empty() && used + kEntryGap + entryWidth > width) {
            rows.emplace_back();
            rowWidths.push_back(0);
        }
        const double left = rows.back().empty() ? 0 : rowWidths.back() + kEntryGap;
        entry.swatch = QRectF(left, std::floor((rowHeight - kSwatchSize) / 2), kSwatchSize, kSwatchSize);
        entry.text = QRectF(left + kSwatchSize + kSwatchGap, 0, textWidth, rowHeight);
        rowWidths.back() = left + entryWidth;
        rows.back().push_back(entry);
    }
    if (rows.front().empty()) return place;
    const double height = static_cast<double>(rows.size()) * (rowHeight + kLegendRowGap) - kLegendRowGap;
    // Whole pixels, so that every swatch is drawn in its own colour without blending.
    const double top = std::round(size.height() - kLegendPad - height);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double dx = std::round(kLegendPad + std::max(0.0, (width - rowWidths[r]) / 2));
        const double dy = std::round(top + static_cast<double>(r) * (rowHeight + kLegendRowGap));
        for (LegendEntry& entry : rows[r]) {
            entry.swatch.translate(dx, dy);
            entry.text.translate(dx, dy);
            place.entries.push_back(entry);
        }
    }
    place.area = QRectF(kLegendPad, top - kLegendPad / 2, width, height + kLegendPad);
    return place;
}

AxisTicks TicksToDraw(const ValueScale& scale, double length, const QFont& labelFont, bool horizontal) {
    const auto [low, high] = DrawnRange(scale);
    AxisTicks ticks;
    const int major = std::max(1, scale.majorDivisions);
    ticks.anchor = low;
    ticks.interval = (high - low) / major;
    ticks.count = major + 1;

    // Each label needs its own width (across) or height (upright) and a gap; a division gives it
    // length / major pixels. The widest label is one of the scale's ends, with the decimals that
    // a label at every division would need.
    const QFontMetricsF metrics(labelFont);
    const int decimals = LabelDecimals(low, ticks.interval, ticks.count);
    double widest = 0;
    for (const double end : {low, high}) {
        widest = std::max(widest, metrics.horizontalAdvance(LabelText(end, decimals, ticks.interval)));
    }
    const double each = (horizontal ? widest : metrics.height()) + kLabelGap;
    const double division = std::max(length, 1.0) / major;
    const int least = static_cast<int>(std::clamp(std::ceil(each / division - 1e-9), 1.0, double(major)));
    // Every k-th label: where a k not much larger divides the divisions, that one, so that the
    // last division's end is labelled too.
    ticks.labelEvery = least;
    for (int k = least; k <= std::min(major, 2 * least); ++k) {
        if (major % k == 0) {
            ticks.labelEvery = k;
            break;
        }
    }
    // Ticks and grid lines at every division where they stand far enough apart, else at every
    // k-th, a k that divides the labels' step so that every label keeps its tick.
    for (int k = 1; k <= ticks.labelEvery; ++k) {
        if (ticks.labelEvery % k == 0 && (k * division >= kLeastLineSpacing - 1e-9 || k == ticks.labelEvery)) {
            ticks.drawEvery = k;
            break;
        }
    }
    const double labelStep = ticks.interval * ticks.labelEvery;
    ticks.decimals = LabelDecimals(low, labelStep, (ticks.count - 1) / ticks.labelEvery + 1);
    return ticks;
}

QString TickLabel(const AxisTicks& ticks, int index) {
    return LabelText(ticks.anchor + index * ticks.interval, ticks.decimals, ticks.interval * ticks.labelEvery);
}

QString FittedTitle(const QString& text, const QFont& font, double width) {
    QStringList lines = FittedLines(text, font, width);
    if (lines.size() == 1) return text;
    for (QString& each : lines) each = each.toHtmlEscaped();
    return lines.join("<br>");
}

class ChartControl::Impl {
public:
    ChartDescription drawn;
    ChartLayout layout;
};

ChartControl::ChartControl(QWidget* parent) : QWidget(parent), impl_(new Impl) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    Draw(ChartDescription{});
}

ChartControl::~ChartControl() { delete impl_; }

// The chart fits its titles, labels and divisions to its size: a new size lays it out anew.
void ChartControl::resizeEvent(QResizeEvent*) {
    impl_->layout = LayOut(impl_->drawn, QSizeF(size()));
    update();
}

void ChartControl::Draw(const ChartDescription& chart) {
    impl_->drawn = chart;
    impl_->layout = LayOut(chart, QSizeF(size()));
    update();
}

void ChartControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintChart(painter, impl_->layout, impl_->drawn, QSizeF(size()));
}

void ChartControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto hit = PointHit(impl_->layout, impl_->drawn, event->position())) Select(hit->first, hit->second);
}

// Reported once the click is done with: what the report starts (a message, during which the
// window may be resized or the graph drawn anew) may replace the chart that was clicked.
void ChartControl::Select(int series, int row) {
    QMetaObject::invokeMethod(
        this, [this, series, row] { if (onPointSelected) onPointSelected(series, row); }, Qt::QueuedConnection);
}

QPoint ChartControl::PointPosition(int series, int row) const {
    const std::optional<QPointF> at = PointAt(impl_->layout, impl_->drawn, series, row);
    return at ? at->toPoint() : QPoint(-1, -1);
}

QImage ChartPicture(const ChartDescription& chart, QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    PaintChart(painter, LayOut(chart, QSizeF(size)), chart, QSizeF(size));
    painter.end();
    return picture;
}

AxisTicks DrawnTicks(const ChartDescription& chart, QSize size, bool yAxis) {
    const ChartLayout layout = LayOut(chart, QSizeF(size));
    return yAxis ? layout.y.ticks : layout.x.ticks;
}

std::vector<DrawnText> DrawnTexts(const ChartDescription& chart, QSize size) {
    std::vector<DrawnText> texts;
    for (const PlacedText& text : LayOut(chart, QSizeF(size)).texts) {
        texts.push_back({text.text, text.box, text.font, text.upright});
    }
    return texts;
}

QSize ChartPictureSize() {
    const int side = TwipsToPixels(kChartPictureTwips);
    return {side, side};
}

QString ChartDataText(const ChartDescription& chart) {
    const bool rowLabels = !chart.LineMode();
    QStringList lines;
    QStringList header;
    if (rowLabels) header << QString();
    for (const std::string& label : chart.data.columnLabels) header << Text(label);
    lines << header.join('\t');
    for (int row = 0; row < chart.data.RowCount(); ++row) {
        QStringList cells;
        if (rowLabels) cells << Text(chart.data.RowLabel(row));
        for (int column = 0; column < chart.data.ColumnCount(); ++column) {
            cells << Text(GeneralForm(Value(chart, row, column)));
        }
        lines << cells.join('\t');
    }
    return lines.join("\r\n");
}

}  // namespace kvr
