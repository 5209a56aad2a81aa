#include "chart_control.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "number_text.h"
#include "twips.h"

namespace kvr {
namespace {

// Divisions beyond what a person can tell apart are still kept in the description (the chart
// options show them); the drawing stops at these, so that a typed 30000 cannot stall the window.
constexpr int kMostDrawnMajorDivisions = 200;
constexpr int kMostDrawnMinorLines = 2000;

// Diameter of a data point in pixels.
constexpr qreal kPointSize = 8;

// Width of a bar group as a share of its category (Qt Charts' default).
constexpr double kBarGroupWidth = 0.5;

QString Text(const std::string& text) { return QString::fromStdString(text); }

QColor Colour(const ChartColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

QFont ChartFont(const std::string& family, int points) {
    QFont font(Text(family));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(std::max(1, points));
    return font;
}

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

// The label of a tick, as the axis formats it.
constexpr const char* kLabelFormat = "%g";
QString TickLabel(double value) { return QString::asprintf(kLabelFormat, std::abs(value) < 1e-12 ? 0.0 : value); }

// The lengths of the parts of a chart that are not its plot, in pixels (title, legend, axis
// labels and titles, margins): what the axes have left of the chart's size, until the chart has
// laid itself out.
constexpr double kBesidePlotAcross = 140;
constexpr double kBesidePlotUpright = 210;
constexpr double kLeastAxisLength = 40;
// Blank space kept around each tick label.
constexpr double kLabelGap = 12;
// The smallest font a crowded category label is drawn in.
constexpr double kLeastLabelPoints = 6;
// A major tick's length outside the frame and a minor tick's.
constexpr double kMajorTickLength = 5;
constexpr double kMinorTickLength = 3;

// The room left inside the frame beyond each end of a value scale, in pixels: half of a point
// marker, its edge and a line's width, so that a point at the end of the scale, its marker and
// the line to it are drawn whole.
constexpr double kPlotPadding = kPointSize / 2 + 2;

// The value range a value axis spans along `length` pixels so that the scale from `low` to
// `high` leaves kPlotPadding pixels free at its padded ends.
std::pair<double, double> PaddedRange(double low, double high, double length, bool padLow) {
    const double sides = padLow ? 2 : 1;
    const double usable = std::max(length - sides * kPlotPadding, length / 2);
    const double pad = usable > 0 ? kPlotPadding * (high - low) / usable : 0;
    return {padLow ? low - pad : low, high + pad};
}

QPen GridPen() { return QPen(Qt::black, 1, Qt::DotLine); }

// A value axis as drawn: Qt's axis only maps values to places and carries the title; the
// frame line, the ticks, the grid lines and the labels are drawn here, at exactly the scale's
// divisions.
struct ValueAxisPlan {
    QValueAxis* axis = nullptr;
    bool horizontal = false;
    bool padLow = true;       // room below the scale's minimum as well (not for bars, which stand on it)
    ValueScale scale;         // the scale drawn, without the room at its ends
    double low = 0;
    double high = 1;
    int minorDivisions = 0;   // minor lines inside each major division
    bool majorGrid = false;
    bool minorGrid = false;
    QFont labelFont;
    QColor lineColour;
    AxisTicks ticks;
};

// Where `value` lies along the plot `plot` on the axis of `plan`, in the chart's pixels.
double PlacePixel(const ValueAxisPlan& plan, const QRectF& plot, double value) {
    const double min = plan.axis->min();
    const double span = plan.axis->max() - min;
    const double share = span > 0 ? (value - min) / span : 0;
    return plan.horizontal ? plot.left() + share * plot.width() : plot.bottom() - share * plot.height();
}

// The value axes' grid lines (under the series) or their frame lines and ticks (over the
// grid), child of the chart.
class ValueAxesItem : public QGraphicsItem {
public:
    enum class Layer { Grid, Marks };
    ValueAxesItem(QChart* chart, std::shared_ptr<std::vector<ValueAxisPlan>> plans, Layer layer)
        : chart_(chart), plans_(std::move(plans)), layer_(layer) {
        setZValue(layer == Layer::Grid ? 2.5 : 3.5);
    }
    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), chart_->size()); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        const QRectF plot = chart_->plotArea();
        if (plot.isEmpty()) return;
        painter->setRenderHint(QPainter::Antialiasing, false);
        for (const ValueAxisPlan& plan : *plans_) {
            if (layer_ == Layer::Grid) {
                PaintGrid(*painter, plan, plot);
            } else {
                PaintMarks(*painter, plan, plot);
            }
        }
    }

private:
    // A line across the plot (grid) or a tick outside it, at `at` along the axis.
    static QLineF Across(const ValueAxisPlan& plan, const QRectF& plot, double at, double from, double to) {
        return plan.horizontal ? QLineF(at, plot.bottom() - from, at, plot.bottom() - to)
                               : QLineF(plot.left() + from, at, plot.left() + to, at);
    }
    static std::vector<double> MinorValues(const ValueAxisPlan& plan) {
        std::vector<double> values;
        const AxisTicks& t = plan.ticks;
        const int inside = std::clamp(plan.minorDivisions, 0, kMostDrawnMinorLines / std::max(1, t.count - 1));
        for (int i = 0; i + 1 < t.count && inside > 0; ++i) {
            for (int m = 1; m <= inside; ++m) values.push_back(t.anchor + (i + m / (inside + 1.0)) * t.interval);
        }
        return values;
    }
    static void PaintGrid(QPainter& painter, const ValueAxisPlan& plan, const QRectF& plot) {
        const double depth = plan.horizontal ? plot.height() : plot.width();
        painter.setPen(GridPen());
        if (plan.minorGrid) {
            for (const double value : MinorValues(plan)) {
                painter.drawLine(Across(plan, plot, PlacePixel(plan, plot, value), 0, depth));
            }
        }
        if (plan.majorGrid) {
            for (int i = 0; i < plan.ticks.count; ++i) {
                const double at = PlacePixel(plan, plot, plan.ticks.anchor + i * plan.ticks.interval);
                painter.drawLine(Across(plan, plot, at, 0, depth));
            }
        }
    }
    static void PaintMarks(QPainter& painter, const ValueAxisPlan& plan, const QRectF& plot) {
        painter.setPen(QPen(plan.lineColour, 1));
        // The frame along the whole plot, the room at the scale's ends included.
        painter.drawLine(plan.horizontal ? QLineF(plot.bottomLeft(), plot.bottomRight())
                                         : QLineF(plot.topLeft(), plot.bottomLeft()));
        // Ticks point away from the plot: a negative depth.
        for (const double value : MinorValues(plan)) {
            painter.drawLine(Across(plan, plot, PlacePixel(plan, plot, value), 0, -kMinorTickLength));
        }
        const AxisTicks& t = plan.ticks;
        for (int i = 0; i < t.count; ++i) {
            const double at = PlacePixel(plan, plot, t.anchor + i * t.interval);
            painter.drawLine(Across(plan, plot, at, 0, -kMajorTickLength));
        }
    }

    QChart* chart_;
    std::shared_ptr<std::vector<ValueAxisPlan>> plans_;
    Layer layer_;
};

// The labels the axis draws itself: one at every k-th division from the scale's minimum. The
// room at the scale's ends is less than the space between two labels, so no label falls there.
void SetAxisLabels(const ValueAxisPlan& plan) {
    plan.axis->setTickType(QValueAxis::TicksDynamic);
    plan.axis->setTickAnchor(plan.ticks.anchor);
    plan.axis->setTickInterval(plan.ticks.interval * plan.ticks.labelEvery);
}

// Sets up `axis` for the scale of `settings` drawn along `length` pixels: its range with the
// room at the ends, its title and its labels; its own ticks, grid lines and line are left out
// (ValueAxesItem draws them, at every division).
ValueAxisPlan PlanValueAxis(QValueAxis* axis, const ChartAxis& settings, double length, bool horizontal,
                            bool padLow) {
    ValueAxisPlan plan;
    plan.axis = axis;
    plan.horizontal = horizontal;
    plan.padLow = padLow;
    plan.scale = settings.scale;
    std::tie(plan.low, plan.high) = DrawnRange(settings.scale);
    plan.minorDivisions = settings.scale.minorDivisions;
    plan.majorGrid = settings.majorGrid != GridPen::None;
    plan.minorGrid = settings.minorGrid != GridPen::None;
    plan.labelFont = axis->labelsFont();
    plan.lineColour = axis->linePen().color();
    plan.ticks = TicksToDraw(settings.scale, length, plan.labelFont, horizontal);

    const auto [min, max] = PaddedRange(plan.low, plan.high, length, padLow);
    axis->setRange(min, max);
    axis->setLabelFormat(kLabelFormat);
    SetAxisLabels(plan);
    axis->setMinorTickCount(0);
    axis->setLineVisible(false);
    axis->setGridLineVisible(false);
    axis->setMinorGridLineVisible(false);
    axis->setTitleText(FittedTitle(Text(settings.title), axis->titleFont(), length));
    axis->setTitleVisible(!settings.title.empty());
    return plan;
}



void ApplyAxis(QAbstractAxis* axis, const ChartAxis& settings, double length) {
    axis->setTitleText(FittedTitle(Text(settings.title), axis->titleFont(), length));
    axis->setTitleVisible(!settings.title.empty());
    axis->setGridLineVisible(settings.majorGrid != GridPen::None);
    if (settings.majorGrid != GridPen::None) axis->setGridLinePen(GridPen());
    axis->setMinorGridLineVisible(settings.minorGrid != GridPen::None);
    if (settings.minorGrid != GridPen::None) axis->setMinorGridLinePen(GridPen());
}

// The series colours: the chart theme's first five, then colours chosen each as far from all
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

// The legend drawn below the plot, child of the chart.
class LegendItem : public QGraphicsItem {
public:
    LegendItem(LegendPlace place, QFont font, QColor edge, bool bars)
        : place_(std::move(place)), font_(std::move(font)), edge_(std::move(edge)), bars_(bars) {}
    QRectF boundingRect() const override { return place_.area; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->setFont(font_);
        for (std::size_t s = 0; s < place_.entries.size(); ++s) {
            const LegendEntry& entry = place_.entries[s];
            const int series = static_cast<int>(s);
            const PointShape shape = bars_ ? PointShape::Square : SeriesShape(series);
            painter->drawImage(entry.swatch.topLeft(),
                               PointMarker(shape, SeriesColour(series), edge_, entry.swatch.width()));
            painter->setPen(Qt::black);
            painter->drawText(entry.text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, entry.name);
        }
    }

private:
    LegendPlace place_;
    QFont font_;
    QColor edge_;
    bool bars_;
};

// Category labels, one per row: a label already given to an earlier row gets zero-width
// spaces appended (as many as earlier rows carry it), which keeps what is shown and keeps the
// rows apart as bar groups.
QStringList UniqueLabels(const ChartDescription& chart) {
    QStringList labels;
    QHash<QString, qsizetype> earlier;
    for (int row = 0; row < chart.data.RowCount(); ++row) {
        const QString label = Text(chart.data.RowLabel(row));
        labels << label + QString(earlier[label]++, QChar(0x200B));
    }
    return labels;
}

// The category axis of a bar chart `length` pixels long: its labels across when they fit,
// else upright, in a smaller font where a line of the axis's own font is wider than a bar group
// (each label has only its group's width).
void ApplyCategoryLabels(QBarCategoryAxis* axis, const ChartDescription& chart, double length) {
    const QStringList labels = UniqueLabels(chart);
    axis->append(labels);
    if (labels.isEmpty()) return;
    QFont font = axis->labelsFont();
    double widest = 0;
    for (const QString& label : labels) widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(label));
    const double each = length / static_cast<double>(labels.size());
    if (widest + kLabelGap <= each) return;
    axis->setLabelsAngle(-90);
    while (QFontMetricsF(font).height() + kLabelGap > each && font.pointSizeF() > kLeastLabelPoints) {
        font.setPointSizeF(std::max(kLeastLabelPoints, font.pointSizeF() - 0.5));
    }
    axis->setLabelsFont(font);
}

// The chart's parts that a click or a position is worked out from.
struct BuiltChart {
    QChart* chart = nullptr;
    std::vector<QLineSeries*> lines;  // XY: one per series
    QBarSeries* bars = nullptr;       // bar chart
    // The value axes (XY: X then Y; bar: Y), as their ticks are drawn now.
    std::shared_ptr<std::vector<ValueAxisPlan>> axes;
};

// Once the chart has laid itself out, the room at the scales' ends and the labels that fit
// follow the plot's real size.
void FitAxesToPlot(std::vector<ValueAxisPlan>& axes, const QRectF& plot) {
    for (ValueAxisPlan& plan : axes) {
        const double length = plan.horizontal ? plot.width() : plot.height();
        if (!(length > 0)) continue;
        const int labelEvery = plan.ticks.labelEvery;
        plan.ticks = TicksToDraw(plan.scale, length, plan.labelFont, plan.horizontal);
        if (plan.ticks.labelEvery != labelEvery) SetAxisLabels(plan);
        const auto [min, max] = PaddedRange(plan.low, plan.high, length, plan.padLow);
        if (plan.axis->min() != min || plan.axis->max() != max) plan.axis->setRange(min, max);
    }
}

BuiltChart BuildChart(const ChartDescription& description, QSizeF size) {
    // The legend's rows beyond the first take their height from the plot.
    const LegendPlace legendPlace = PlaceLegend(description, size);
    const double legendRow = QFontMetricsF(LegendFont(description)).height() + kLegendRowGap;
    const double legendBeyondRow = std::max(0.0, legendPlace.area.height() - legendRow);
    const QFont titleFont = ChartFont(description.title.fontName, description.title.fontSize);
    const QString title = FittedTitle(Text(description.title.text), titleFont, size.width() - kBesidePlotAcross / 2);
    // A title of several lines leaves the plot that much less height.
    const double titleLines = static_cast<double>(title.count(QStringLiteral("<br>")));
    const double across = std::max(kLeastAxisLength, size.width() - kBesidePlotAcross);
    const double upright =
        std::max(kLeastAxisLength, size.height() - kBesidePlotUpright - legendBeyondRow -
                                       titleLines * QFontMetricsF(titleFont).lineSpacing());
    BuiltChart built;
    auto* chart = new QChart;
    built.chart = chart;
    chart->setBackgroundBrush(Colour(description.backdrop));
    chart->setBackgroundRoundness(0);
    chart->setDropShadowEnabled(false);
    chart->setPlotAreaBackgroundVisible(false);
    chart->setTitleFont(titleFont);
    chart->setTitle(title);

    // The chart's own legend keeps to one row and cuts names short: the legend drawn here
    // wraps instead, in the room kept free below the axes.
    chart->legend()->setVisible(false);
    if (description.legend.visible && !legendPlace.entries.empty()) {
        QMargins margins = chart->margins();
        margins.setBottom(margins.bottom() + static_cast<int>(std::ceil(legendPlace.area.height())));
        chart->setMargins(margins);
        auto* legend = new LegendItem(legendPlace, LegendFont(description), Colour(description.pointEdge),
                                      !description.LineMode());
        legend->setParentItem(chart);
    }

    built.axes = std::make_shared<std::vector<ValueAxisPlan>>();
    auto* yAxis = new QValueAxis;
    chart->addAxis(yAxis, Qt::AlignLeft);
    const int seriesCount = description.SeriesCount();

    if (description.LineMode()) {
        auto* xAxis = new QValueAxis;
        chart->addAxis(xAxis, Qt::AlignBottom);
        // Only now: adding an axis gives it the theme's fonts and colours.
        built.axes->push_back(PlanValueAxis(xAxis, description.xAxis, across, true, true));
        built.axes->push_back(PlanValueAxis(yAxis, description.yAxis, upright, false, true));
        for (int s = 0; s < seriesCount; ++s) {
            auto* line = new QLineSeries;
            line->setName(ColumnLabel(description, description.YColumnOf(s)));
            line->setPointsVisible(true);
            for (int row = 0; row < description.data.RowCount(); ++row) {
                line->append(Value(description, row, description.XColumnOf(s)),
                             Value(description, row, description.YColumnOf(s)));
            }
            chart->addSeries(line);
            // Only now: adding a series gives it the theme's colour, which this replaces.
            line->setColor(SeriesColour(s));
            line->setMarkerSize(kPointSize);
            line->setLightMarker(
                PointMarker(SeriesShape(s), SeriesColour(s), Colour(description.pointEdge), kPointSize));
            line->attachAxis(xAxis);
            line->attachAxis(yAxis);
            built.lines.push_back(line);
        }
    } else {
        built.axes->push_back(PlanValueAxis(yAxis, description.yAxis, upright, false, false));
        auto* xAxis = new QBarCategoryAxis;
        ApplyAxis(xAxis, description.xAxis, across);
        chart->addAxis(xAxis, Qt::AlignBottom);
        // Only now: adding the axis gives it the theme's fonts.
        ApplyCategoryLabels(xAxis, description, across);
        auto* bars = new QBarSeries;
        bars->setBarWidth(kBarGroupWidth);
        for (int s = 0; s < seriesCount; ++s) {
            auto* set = new QBarSet(ColumnLabel(description, description.YColumnOf(s)));
            for (int row = 0; row < description.data.RowCount(); ++row) {
                set->append(Value(description, row, description.YColumnOf(s)));
            }
            bars->append(set);
        }
        chart->addSeries(bars);
        // Only now: adding a series gives it the theme's colours, which these replace.
        for (int s = 0; s < seriesCount; ++s) {
            QBarSet* set = bars->barSets().at(s);
            set->setColor(SeriesColour(s));
            set->setBorderColor(Colour(description.pointEdge));
        }
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
        built.bars = bars;
    }
    auto* grid = new ValueAxesItem(chart, built.axes, ValueAxesItem::Layer::Grid);
    grid->setParentItem(chart);
    auto* marks = new ValueAxesItem(chart, built.axes, ValueAxesItem::Layer::Marks);
    marks->setParentItem(chart);
    // Once the layout is done with: a range changed while the chart lays itself out would
    // leave it at a size of its own rather than its view's.
    QObject::connect(
        chart, &QChart::plotAreaChanged, chart,
        [chart, axes = built.axes, grid, marks] {
            FitAxesToPlot(*axes, chart->plotArea());
            grid->update();
            marks->update();
        },
        Qt::QueuedConnection);
    return built;
}

// Where the data point of `series` at `row` lies, in the chart's scene coordinates.
std::optional<QPointF> ScenePoint(const BuiltChart& built, const ChartDescription& description,
                                  int series, int row) {
    if (!built.chart || row < 0 || row >= description.data.RowCount() || series < 0) return std::nullopt;
    if (built.bars) {
        const int sets = static_cast<int>(built.bars->count());
        if (series >= sets) return std::nullopt;
        const double x = row + kBarGroupWidth * ((series + 0.5) / sets - 0.5);
        const double y = Value(description, row, series) / 2;
        return built.chart->mapToScene(built.chart->mapToPosition(QPointF(x, y), built.bars));
    }
    if (series >= static_cast<int>(built.lines.size())) return std::nullopt;
    QLineSeries* line = built.lines[static_cast<std::size_t>(series)];
    return built.chart->mapToScene(built.chart->mapToPosition(line->at(row), line));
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
    const int major = std::clamp(scale.majorDivisions, 1, kMostDrawnMajorDivisions);
    ticks.anchor = low;
    ticks.interval = (high - low) / major;
    ticks.count = major + 1;

    // Each label needs its own width (across) or height (upright) and a gap; a division gives it
    // length / major pixels.
    const QFontMetricsF metrics(labelFont);
    double widest = 0;
    for (int i = 0; i < ticks.count; ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(TickLabel(ticks.anchor + i * ticks.interval)));
    }
    const double each = (horizontal ? widest : metrics.height()) + kLabelGap;
    const double division = std::max(length, 1.0) / major;
    const int least = std::clamp(static_cast<int>(std::ceil(each / division - 1e-9)), 1, major);
    // Every k-th label: where a k not much larger divides the divisions, that one, so that the
    // last division's end is labelled too.
    ticks.labelEvery = least;
    for (int k = least; k <= std::min(major, 2 * least); ++k) {
        if (major % k == 0) {
            ticks.labelEvery = k;
            break;
        }
    }
    return ticks;
}

QString FittedTitle(const QString& text, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(text) <= width) return text;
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
    if (lines.size() == 1) return text;
    for (QString& each : lines) each = each.toHtmlEscaped();
    return lines.join("<br>");
}

class ChartControl::Impl {
public:
    QChartView* view = nullptr;
    BuiltChart built;
    ChartDescription drawn;
    QSize builtFor;  // the control's size the chart was built for
};

ChartControl::ChartControl(QWidget* parent) : QWidget(parent), impl_(new Impl) {
    impl_->view = new QChartView(this);
    impl_->view->setFrameShape(QFrame::NoFrame);
    impl_->view->setRenderHint(QPainter::Antialiasing);
    impl_->view->setObjectName("qt_chart_view");
    Draw(ChartDescription{});
}

ChartControl::~ChartControl() { delete impl_; }

// The chart fits its titles and axis labels to its size: a new size builds it anew.
void ChartControl::resizeEvent(QResizeEvent*) {
    impl_->view->setGeometry(rect());
    if (size() != impl_->builtFor) Draw(impl_->drawn);
}

void ChartControl::Draw(const ChartDescription& chart) {
    impl_->builtFor = size();
    BuiltChart built = BuildChart(chart, QSizeF(size()));
    QChart* old = impl_->view->chart();
    impl_->view->setChart(built.chart);
    delete old;
    impl_->built = built;
    impl_->drawn = chart;

    for (std::size_t s = 0; s < built.lines.size(); ++s) {
        QLineSeries* line = built.lines[s];
        connect(line, &QLineSeries::clicked, this, [this, line, s](const QPointF& clicked) {
            // The click lands on the line; the data point nearest to it on screen is meant.
            const QPointF at = impl_->built.chart->mapToPosition(clicked, line);
            int nearest = -1;
            double best = std::numeric_limits<double>::max();
            for (int row = 0; row < line->count(); ++row) {
                const QPointF p = impl_->built.chart->mapToPosition(line->at(row), line) - at;
                const double distance = p.x() * p.x() + p.y() * p.y();
                if (distance < best) best = distance, nearest = row;
            }
            if (nearest >= 0) Select(static_cast<int>(s), nearest);
        });
    }
    if (built.bars) {
        connect(built.bars, &QBarSeries::clicked, this, [this](int index, QBarSet* set) {
            const int series = static_cast<int>(impl_->built.bars->barSets().indexOf(set));
            if (series >= 0) Select(series, index);
        });
    }
}

// Reported once the click is done with: what the report starts (a message, during which the
// window may be resized or the graph drawn anew) may replace the chart that was clicked.
void ChartControl::Select(int series, int row) {
    QMetaObject::invokeMethod(
        this, [this, series, row] { if (onPointSelected) onPointSelected(series, row); }, Qt::QueuedConnection);
}

QPoint ChartControl::PointPosition(int series, int row) const {
    const std::optional<QPointF> scene = ScenePoint(impl_->built, impl_->drawn, series, row);
    if (!scene) return {-1, -1};
    return impl_->view->mapTo(this, impl_->view->mapFromScene(*scene));
}

namespace {

// `chart` built at `size` in `scene` and laid out there, as a window lays it out.
BuiltChart LaidOutChart(QGraphicsScene& scene, const ChartDescription& chart, QSize size) {
    BuiltChart built = BuildChart(chart, QSizeF(size));
    scene.addItem(built.chart);
    built.chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // The chart lays out its axes and series through posted layout requests; fitting the axes
    // to the plot may ask for one more.
    QApplication::sendPostedEvents();
    QApplication::sendPostedEvents();
    return built;
}

}  // namespace

AxisTicks ChartControl::DrawnAxisTicks(bool yAxis) const {
    if (impl_->built.axes) {
        for (const ValueAxisPlan& plan : *impl_->built.axes) {
            if (plan.horizontal != yAxis) return plan.ticks;
        }
    }
    return {};
}

QRect ChartControl::PlotFrame() const {
    if (!impl_->built.chart) return {};
    const QRectF scene = impl_->built.chart->mapRectToScene(impl_->built.chart->plotArea());
    return QRect(impl_->view->mapTo(this, impl_->view->mapFromScene(scene.topLeft())),
                 impl_->view->mapTo(this, impl_->view->mapFromScene(scene.bottomRight())));
}

QImage ChartPicture(const ChartDescription& chart, QSize size) {
    QGraphicsScene scene;
    LaidOutChart(scene, chart, size);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Colour(chart.backdrop));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return picture;
}

AxisTicks DrawnTicks(const ChartDescription& chart, QSize size, bool yAxis) {
    QGraphicsScene scene;
    const BuiltChart built = LaidOutChart(scene, chart, size);
    for (const ValueAxisPlan& plan : *built.axes) {
        if (plan.horizontal != yAxis) return plan.ticks;
    }
    return {};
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
