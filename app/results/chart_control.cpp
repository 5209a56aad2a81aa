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
#include <optional>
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

// The smallest round step (1, 2, 2.5 or 5 times a power of ten) not below `step`.
double RoundStepAtLeast(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 1;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (m * power >= step * (1 - 1e-9)) return m * power;
    }
    return 10 * power;
}

// The lengths of the parts of a chart that are not its plot, in pixels (title, legend, axis
// labels and titles, margins): what the axes have left of the chart's size.
constexpr double kBesidePlotAcross = 140;
constexpr double kBesidePlotUpright = 210;
constexpr double kLeastAxisLength = 40;
// Blank space kept around each tick label.
constexpr double kLabelGap = 12;
// The smallest font a crowded category label is drawn in.
constexpr double kLeastLabelPoints = 6;

AxisTicks ApplyScale(QValueAxis* axis, const ValueScale& scale, double length, bool horizontal) {
    const auto [low, high] = DrawnRange(scale);
    axis->setRange(low, high);
    axis->setLabelFormat(kLabelFormat);
    const AxisTicks ticks = TicksToDraw(scale, length, axis->labelsFont(), horizontal);
    if (ticks.asScaled) {
        axis->setTickType(QValueAxis::TicksFixed);
        axis->setTickCount(ticks.count);
    } else {
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(ticks.anchor);
        axis->setTickInterval(ticks.interval);
    }
    const int spaces = std::max(1, ticks.count - 1);
    axis->setMinorTickCount(std::clamp(scale.minorDivisions, 0, kMostDrawnMinorLines / spaces));
    return ticks;
}

QPen GridPen() { return QPen(Qt::black, 1, Qt::DotLine); }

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
    AxisTicks xTicks;                 // XY: the ticks of the X axis
    AxisTicks yTicks;
};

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

    auto* yAxis = new QValueAxis;
    built.yTicks = ApplyScale(yAxis, description.yAxis.scale, upright, false);
    ApplyAxis(yAxis, description.yAxis, upright);
    chart->addAxis(yAxis, Qt::AlignLeft);
    const int seriesCount = description.SeriesCount();

    if (description.LineMode()) {
        auto* xAxis = new QValueAxis;
        built.xTicks = ApplyScale(xAxis, description.xAxis.scale, across, true);
        ApplyAxis(xAxis, description.xAxis, across);
        chart->addAxis(xAxis, Qt::AlignBottom);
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
    const double span = high - low;
    const int major = std::clamp(scale.majorDivisions, 1, kMostDrawnMajorDivisions);
    const double scaled = span / major;
    const QFontMetricsF metrics(labelFont);

    // The ticks from `step` on, and whether their labels fit along the axis.
    const auto ticksOf = [&](double step) {
        AxisTicks ticks;
        ticks.interval = step;
        ticks.anchor = scale.automatic ? std::ceil(low / step - 1e-9) * step : low;
        ticks.count = static_cast<int>(std::floor((high - ticks.anchor) / step + 1e-9)) + 1;
        ticks.asScaled = !scale.automatic || step == scaled;
        return ticks;
    };
    const auto fits = [&](const AxisTicks& ticks) {
        double widest = 0;
        for (int i = 0; i < std::min(ticks.count, 60); ++i) {
            widest = std::max(widest, metrics.horizontalAdvance(TickLabel(ticks.anchor + i * ticks.interval)));
        }
        const double each = (horizontal ? widest : metrics.height()) + kLabelGap;
        return ticks.count * each <= length;
    };

    if (!scale.automatic) {
        AxisTicks ticks = ticksOf(scaled);
        ticks.count = major + 1;
        // Every k-th division when they crowd; the axis still ends where the scale ends.
        for (int k = 2; !fits(ticks) && k <= major; ++k) {
            ticks = ticksOf(scaled * k);
            ticks.asScaled = false;
        }
        return ticks;
    }
    AxisTicks ticks = ticksOf(RoundStepAtLeast(scaled));
    for (int tries = 0; !fits(ticks) && tries < 60; ++tries) {
        ticks = ticksOf(RoundStepAtLeast(ticks.interval * (1 + 1e-6)));
    }
    ticks.asScaled = ticks.interval == scaled && ticks.anchor == low;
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

QImage ChartPicture(const ChartDescription& chart, QSize size) {
    QGraphicsScene scene;
    BuiltChart built = BuildChart(chart, QSizeF(size));
    scene.addItem(built.chart);
    built.chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
    // The chart lays out its axes and series through posted layout requests.
    QApplication::sendPostedEvents();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Colour(chart.backdrop));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return picture;
}

AxisTicks DrawnTicks(const ChartDescription& chart, QSize size, bool yAxis) {
    const BuiltChart built = BuildChart(chart, QSizeF(size));
    const AxisTicks ticks = yAxis ? built.yTicks : built.xTicks;
    delete built.chart;
    return ticks;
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
