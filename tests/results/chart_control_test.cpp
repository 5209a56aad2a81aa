#include "chart_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QTest>

#include "chart_samples.h"
#include "chart_description.h"
#include "graph_engine.h"
#include "number_text.h"
#include "report_lines.h"
#include "test_data.h"

namespace kvr {
namespace {

using test::ColourCount;
using test::MaiBars;
using test::MaiLines;

// Pixels near the colour that the default theme gives the first series.
int FirstSeriesPixels(const QImage& picture) {
    const QColor series(0x20, 0x9f, 0xdf);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (std::abs(c.red() - series.red()) + std::abs(c.green() - series.green()) +
                    std::abs(c.blue() - series.blue()) < 30) {
                ++count;
            }
        }
    }
    return count;
}

// A picture that holds far more than a background and a frame, the first series among it,
// on a white backdrop.
void ExpectDrawn(const QImage& picture) {
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(ColourCount(picture), 20);
    EXPECT_GT(FirstSeriesPixels(picture), 100);
    bool white = false;
    for (int y = 0; y < picture.height() && !white; y += 5) white = picture.pixel(2, y) == qRgb(255, 255, 255);
    EXPECT_TRUE(white) << "the backdrop is white";
}

TEST(ChartPicture, LinesAndBarsAreDrawnAtTheEnlargedSize) {
    EXPECT_EQ(ChartPictureSize(), QSize(667, 667));
    for (const ChartDescription& chart : {MaiLines(), MaiBars()}) {
        SCOPED_TRACE(chart.LineMode() ? "lines" : "bars");
        const QImage picture = ChartPicture(chart, ChartPictureSize());
        EXPECT_EQ(picture.size(), QSize(667, 667));
        ExpectDrawn(picture);
    }
}

TEST(ChartPicture, AnEmptyChartOrAnUnusableScaleStillDraws) {
    ChartDescription empty;
    EXPECT_FALSE(ChartPicture(empty, {200, 200}).isNull());
    ChartDescription noRange = MaiLines();
    noRange.yAxis.scale = {5, 5, false, 5, 0};
    EXPECT_FALSE(ChartPicture(noRange, {200, 200}).isNull());
    ChartDescription odd = MaiLines();
    odd.yAxis.scale = {0, 5, false, 0, -3};
    odd.xAxis.scale.majorDivisions = 32767;
    odd.xAxis.scale.minorDivisions = 32767;
    ExpectDrawn(ChartPicture(odd, {300, 300}));
}

// The results grid of a metric run with two thinnings, as the graph engine reads it.
GraphGrid MetricGrid() {
    GraphGrid grid;
    grid.cells.emplace_back(26, "");
    std::vector<std::string> keys{""};
    for (std::string_view key : kColumnKeys) keys.emplace_back(key);
    grid.cells.push_back(keys);
    for (const auto& values : test::ReadGrid("grid_metric.txt")) {
        std::vector<std::string> row{""};
        row.insert(row.end(), values.begin(), values.end());
        grid.cells.push_back(row);
    }
    return grid;
}

TEST(ChartPicture, EveryStandardGraphIsDrawnAsLinesAndAsBars) {
    const GraphGrid grid = MetricGrid();
    const GraphRun run{"Softwood: Red Spruce     Unit: Metric", Units::Metric, "Red Spruce"};
    for (StandardGraph which : {StandardGraph::Mai, StandardGraph::BasalArea, StandardGraph::CumulativeMai,
                                StandardGraph::CumulativeVolume, StandardGraph::Diameter, StandardGraph::Frequency,
                                StandardGraph::Height, StandardGraph::Volume}) {
        SCOPED_TRACE(StandardGraphColumns(which));
        GraphState state;
        ChartDescription chart;
        ChartOptionFlags options;
        GraphContext graph{grid, run, state, chart, options};
        ASSERT_TRUE(DrawStandardGraph(graph, which).drawn);
        ExpectDrawn(ChartPicture(chart, {400, 400}));
        ASSERT_TRUE(BarGraph(graph).drawn);
        ExpectDrawn(ChartPicture(chart, {400, 400}));
    }
}

// A custom graph of the first `count` Y columns of the metric grid against SAGE.
ChartDescription CustomLines(int count) {
    const GraphGrid grid = MetricGrid();
    const GraphRun run{"Softwood: Red Spruce     Unit: Metric", Units::Metric, "Red Spruce"};
    GraphState state;
    ChartDescription chart;
    ChartOptionFlags options;
    GraphContext graph{grid, run, state, chart, options};
    std::string cols = "SAGE";
    for (int k = 1; k <= count; ++k) cols += "," + std::string(kColumnKeys[static_cast<std::size_t>(k)]);
    std::string title;
    EXPECT_TRUE(GraphCustom(graph, cols, title).drawn);
    return chart;
}

// Pixels of exactly `colour`.
int PixelsOf(const QImage& picture, QColor colour) {
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == colour;
    }
    return count;
}

// Up to 24 series each have a colour of their own, far enough from every other to be told
// apart, and neighbours differ in point shape as well.
TEST(SeriesColours, TwentyFourSeriesTwentyFourDistinctColours) {
    for (int a = 0; a < kSeriesColours; ++a) {
        EXPECT_NE(SeriesShape(a), SeriesShape(a + 1)) << a;
        for (int b = a + 1; b < kSeriesColours; ++b) {
            const QColor p = SeriesColour(a), q = SeriesColour(b);
            // The "redmean" distance, which weighs the channels roughly as the eye does.
            const double r = (p.red() + q.red()) / 2.0;
            const double distance = std::sqrt((2 + r / 256) * std::pow(p.red() - q.red(), 2) +
                                              4 * std::pow(p.green() - q.green(), 2) +
                                              (2 + (255 - r) / 256) * std::pow(p.blue() - q.blue(), 2));
            EXPECT_GT(distance, 120) << a << " and " << b;
        }
    }
}

// All 24 Y columns as lines and as bars, drawn at the chart window's size, at a full screen's
// and as the enlarged copy: every series in its own colour, and every name in the legend in
// full, each in its own place inside the picture and below the plot.
TEST(ChartPicture, TwentyFourSeriesEachWithItsColourAndItsFullNameInTheLegend) {
    ChartDescription lines = CustomLines(24);
    ChartDescription bars = lines;
    bars.type = ChartType::Bar2D;
    bars.data.columnLabels.clear();
    for (int s = 0; s < 24; ++s) bars.data.columnLabels.push_back(lines.data.ColumnLabel(2 * s + 1));
    for (auto& row : bars.data.values) {
        bars.data.rowLabels.push_back(GeneralForm(row[0]));
        std::vector<double> ys;
        for (int s = 0; s < 24; ++s) ys.push_back(row[static_cast<std::size_t>(2 * s + 1)]);
        row = ys;
    }
    for (const ChartDescription& chart : {lines, bars}) {
        for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
            SCOPED_TRACE((chart.LineMode() ? "lines " : "bars ") + std::to_string(size.width()));
            const QImage picture = ChartPicture(chart, size);
            if (const QByteArray folder = qgetenv("KVR_CHART_PICTURES"); !folder.isEmpty()) {
                picture.save(QString("%1/legend24_%2_%3.png").arg(folder).arg(chart.LineMode() ? "lines" : "bars").arg(size.width()));
            }
            const LegendPlace legend = PlaceLegend(chart, QSizeF(size));
            ASSERT_EQ(legend.entries.size(), 24u);
            EXPECT_GT(legend.area.height(), 20) << "more than one row";
            const QRectF inside(QPointF(0, 0), QSizeF(size));
            const QFontMetricsF metrics(QFont("Arial", 8));
            for (int s = 0; s < 24; ++s) {
                const LegendEntry& entry = legend.entries[static_cast<std::size_t>(s)];
                SCOPED_TRACE(entry.name.toStdString());
                EXPECT_EQ(entry.name.toStdString(), std::string(kColumnKeys[static_cast<std::size_t>(s + 1)]));
                EXPECT_TRUE(inside.contains(entry.swatch) && inside.contains(entry.text));
                EXPECT_GE(entry.text.width(), metrics.horizontalAdvance(entry.name));
                for (int t = s + 1; t < 24; ++t) {
                    const LegendEntry& other = legend.entries[static_cast<std::size_t>(t)];
                    EXPECT_FALSE(entry.text.united(entry.swatch).intersects(other.text.united(other.swatch))) << t;
                }
                // The swatch's middle in the series' colour; the name drawn in dark ink.
                EXPECT_EQ(picture.pixelColor(entry.swatch.center().toPoint()), SeriesColour(s));
                int ink = 0;
                const QRect text = entry.text.toAlignedRect();
                for (int y = text.top(); y <= text.bottom(); ++y) {
                    for (int x = text.left(); x <= text.right(); ++x) ink += qGray(picture.pixel(x, y)) < 110;
                }
                EXPECT_GT(ink, 4 * entry.name.size()) << "the name is drawn";
                EXPECT_GT(PixelsOf(picture, SeriesColour(s)), 15);
            }
        }
    }
}

// One rule for the divisions of an axis: the window's chart, a full screen and the enlarged
// copy draw exactly the divisions that the chart options show, for every standard graph of a
// short and of a long (120-year) run.
TEST(ChartPicture, TheWindowFullScreenAndTheCopyDrawTheDivisionsTheOptionsShow) {
    GraphGrid longRun;
    longRun.cells = {std::vector<std::string>(26, "")};
    std::vector<std::string> keys{""};
    for (std::string_view key : kColumnKeys) keys.emplace_back(key);
    longRun.cells.push_back(keys);
    for (int age = 15; age <= 120; age += 5) {
        std::vector<std::string> row{"", std::to_string(age)};
        for (int c = 2; c <= 25; ++c) row.push_back(GeneralForm(age * 37.5 + c));
        longRun.cells.push_back(row);
    }
    const GraphRun run{"Softwood: Balsam Fir     Unit: Imperial", Units::Imperial, "Balsam Fir"};
    for (const GraphGrid& grid : {MetricGrid(), longRun}) {
        for (StandardGraph which : {StandardGraph::Mai, StandardGraph::CumulativeVolume, StandardGraph::Height,
                                    StandardGraph::Frequency}) {
            GraphState state;
            ChartDescription chart;
            ChartOptionFlags options;
            GraphContext graph{grid, run, state, chart, options};
            ASSERT_TRUE(DrawStandardGraph(graph, which).drawn);
            for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
                SCOPED_TRACE(StandardGraphColumns(which) + " at " + std::to_string(size.width()) + ", " +
                             std::to_string(grid.Rows()) + " rows");
                for (const bool yAxis : {false, true}) {
                    const ValueScale& scale = yAxis ? chart.yAxis.scale : chart.xAxis.scale;
                    const AxisTicks ticks = DrawnTicks(chart, size, yAxis);
                    EXPECT_DOUBLE_EQ(ticks.anchor, scale.minimum) << (yAxis ? "Y" : "X");
                    EXPECT_NEAR(ticks.anchor + (ticks.count - 1) * ticks.interval, scale.maximum, 1e-9 * scale.maximum)
                        << (yAxis ? "Y" : "X");
                    EXPECT_EQ(ticks.count, scale.majorDivisions + 1) << (yAxis ? "Y" : "X");
                }
                // What the picture shows: as many ticks along the Y axis.
                const test::PlotSeen seen = test::SeePlot(ChartPicture(chart, size), SeriesColour(0));
                EXPECT_EQ(seen.yTicks, chart.yAxis.scale.majorDivisions + 1) << seen.Describe();
                // The top label is at or above the largest value.
                EXPECT_GE(chart.yAxis.scale.maximum, std::min(state.MaxY, kFrequencyClamp));
            }
        }
    }

    // Scales the options may show, drawn with all their divisions at the window's size, full
    // screen and in the copy: a metric height of 0 to 20 in 10 (once drawn in steps of 2.5 in
    // the window), the frequency clamp, a scale typed with 17 divisions.
    for (const ValueScale& scale :
         {ValueScale{0, 20, true, 10, 0}, ValueScale{0, 6000, false, 8, 0}, ValueScale{0, 34, false, 17, 0}}) {
        ChartDescription chart = test::OneSeriesToTheScalesEnd("TH", 19.4, true);
        chart.yAxis.scale = scale;
        for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
            SCOPED_TRACE(std::to_string(scale.majorDivisions) + " divisions at " + std::to_string(size.width()));
            const test::PlotSeen seen = test::SeePlot(ChartPicture(chart, size), SeriesColour(0));
            EXPECT_EQ(seen.yTicks, scale.majorDivisions + 1) << seen.Describe();
        }
    }
}

// A stand whose largest value lies just below a multiple of 5, on the Y scale to that multiple,
// and whose last age lies on the end of the age scale: every point, its marker and the line to
// it are drawn whole inside the frame, at the window's size, full screen and in the enlarged
// copy, and the scale keeps its numbers.
TEST(ChartPicture, EveryPointIsDrawnWholeInsideTheFrame) {
    struct Case {
        const char* what;
        ChartDescription chart;
        double scaleEnd;
    };
    const Case cases[] = {
        {"sawlog volume 69,613 fbm/acre", test::OneSeriesToTheScalesEnd("SVOL", 69613, true), 69615},
        {"sawlog M.A.I. 988.6", test::OneSeriesToTheScalesEnd("SMAI", 988.6, true), 990},
        {"total frequency 108,852 trees/ha", test::OneSeriesToTheScalesEnd("TF", 108852, false), 108855},
        {"height 14.99 m", test::OneSeriesToTheScalesEnd("TH", 14.99, true), 15},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(c.chart.yAxis.scale.maximum, c.scaleEnd) << c.what;
        EXPECT_DOUBLE_EQ(c.chart.xAxis.scale.maximum, 120) << c.what;
        for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()));
            const QImage picture = ChartPicture(c.chart, size);
            if (const QByteArray folder = qgetenv("KVR_CHART_PICTURES"); !folder.isEmpty()) {
                picture.save(QString::fromLocal8Bit(folder) + QString("/whole_%1_%2.png").arg(c.chart.yAxis.title.c_str()).arg(size.width()));
            }
            const test::PlotSeen seen = test::SeePlot(picture, SeriesColour(0));
            ASSERT_FALSE(seen.frame.isEmpty());
            EXPECT_GT(seen.seriesPixels, 100) << seen.Describe();
            // A marker is 8 pixels across with a 1-pixel edge: its colour keeps 2 pixels off the
            // frame when it is whole.
            EXPECT_GE(seen.LeastInset(), 2) << seen.Describe();
            EXPECT_EQ(seen.yTicks, 6) << seen.Describe();
        }
    }
}

// Shows a chart in a real (offscreen) control and clicks it as a person does.
class ChartControlTest : public ::testing::Test {
protected:
    void Show(const ChartDescription& chart) {
        control.resize(700, 500);
        control.Draw(chart);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        QApplication::processEvents();
    }
    void Click(QPoint at) {
        QTest::mouseClick(&control, Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    ChartControl control;
    std::vector<std::pair<int, int>> selected;
    void SetUp() override {
        control.onPointSelected = [this](int series, int row) { selected.emplace_back(series, row); };
    }
};

TEST_F(ChartControlTest, ClickingAPointGivesItsSeriesAndRow) {
    Show(MaiLines());
    const QPoint point = control.PointPosition(1, 2);
    ASSERT_TRUE(control.rect().contains(point));
    Click(point + QPoint(1, 1));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], std::make_pair(1, 2));
}

// What the click starts (a message, and meanwhile a graph drawn anew or the window resized)
// may replace the chart whose point was clicked.
TEST_F(ChartControlTest, AClickMayLeadToANewChart) {
    for (const ChartDescription& chart : {MaiLines(), MaiBars()}) {
        SCOPED_TRACE(chart.LineMode() ? "lines" : "bars");
        Show(chart);
        control.onPointSelected = [this](int series, int row) {
            selected.emplace_back(series, row);
            control.Draw(MaiLines());
            control.resize(control.size() + QSize(10, 10));
        };
        selected.clear();
        Click(control.PointPosition(1, 2));
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected[0], std::make_pair(1, 2));
    }
}

TEST_F(ChartControlTest, ARepeatedAgeIsTwoBarGroups) {
    Show(MaiBars());
    // Rows 2 and 3 carry the same age: each is its own group, further right than the last.
    int left = -1;
    for (int row = 0; row < 5; ++row) {
        const QPoint bar = control.PointPosition(0, row);
        EXPECT_GT(bar.x(), left) << row;
        left = bar.x();
    }
    Click(control.PointPosition(2, 3));
    Click(control.PointPosition(0, 2));
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0], std::make_pair(2, 3));
    EXPECT_EQ(selected[1], std::make_pair(0, 2));
}

// An imperial cumulative volume graph of a stand grown to 120 years: a long title and axis
// title, 22 ages and an X axis of 24 divisions of 5 years.
ChartDescription LongImperialLines() {
    ChartDescription chart;
    for (const char* key : {"CTVOL", "CMVOL", "CSVOL"}) chart.data.columnLabels.insert(chart.data.columnLabels.end(), {key, key});
    for (int age = 15; age <= 120; age += 5) {
        chart.data.values.push_back({double(age), age * 50.0, double(age), age * 45.0, double(age), age * 210.0});
    }
    chart.title.text = "Balsam Fir : Cumulative Vol (ft\u00b3/acre) CSVOL (fbm/acre) vs Age (years)";
    chart.xAxis.title = "Age (years)";
    chart.xAxis.scale = {0, 120, true, 24, 0};
    chart.xAxis.majorGrid = GridPen::Dotted;
    chart.yAxis.title = "Cumulative Vol (ft\u00b3/acre) CSVOL (fbm/acre)";
    chart.yAxis.scale = {0, 25205, false, 5, 0};
    chart.yAxis.majorGrid = GridPen::Dotted;
    EnableLegend(chart, true);
    return chart;
}

// The same as bars.
ChartDescription LongImperialBars() {
    ChartDescription chart = LongImperialLines();
    chart.type = ChartType::Bar2D;
    chart.data.columnLabels = {"CTVOL", "CMVOL", "CSVOL"};
    for (std::vector<double>& row : chart.data.values) {
        chart.data.rowLabels.push_back(GeneralForm(row[0]));
        row = {row[1], row[3], row[5]};
    }
    return chart;
}

// In the chart window's size and in the enlarged copy's, as lines and as bars, no title and
// no label is cut short or left out: each text is drawn whole, in a box of the chart wide
// enough for its every line, and the titles show in full.
TEST(ChartTexts, LongTitlesAndManyAgesShowUncut) {
    for (const auto& [chart, size] : {std::pair{LongImperialLines(), QSize(592, 480)},
                                      std::pair{LongImperialLines(), ChartPictureSize()},
                                      std::pair{LongImperialBars(), QSize(592, 480)},
                                      std::pair{LongImperialBars(), ChartPictureSize()}}) {
        SCOPED_TRACE((chart.LineMode() ? "lines " : "bars ") + std::to_string(size.width()));
        QStringList texts;
        for (const DrawnText& text : DrawnTexts(chart, size)) {
            texts << QString(text.text).replace(u'\n', u' ');
            EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(size)).contains(text.box)) << text.text.toStdString();
            const QFontMetricsF metrics(text.font);
            const double length = text.upright ? text.box.height() : text.box.width();
            for (const QString& line : text.text.split(u'\n')) {
                EXPECT_LE(metrics.horizontalAdvance(line), length + 0.5) << line.toStdString();
            }
            EXPECT_LE(text.text.count(u'\n') + 1, (text.upright ? text.box.width() : text.box.height()) /
                                                      metrics.lineSpacing() + 0.5)
                << text.text.toStdString();
        }
        EXPECT_TRUE(texts.contains(QString::fromStdString(chart.title.text))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QString::fromStdString(chart.yAxis.title))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains("120"));
        for (const QString& text : texts) EXPECT_FALSE(text.contains("...")) << text.toStdString();
    }
}

// An axis is drawn with exactly the divisions of its scale, automatic or fixed; where the
// labels would crowd, every k-th division is labelled (a k that divides the divisions where
// one close by does, so that the scale's end keeps its label), never fewer divisions drawn.
TEST(TicksToDraw, EveryDivisionOfTheScaleAndALabelWhereLabelsFit) {
    const QFont font;
    struct Case {
        const char* what;
        ValueScale scale;
        double length;
        bool horizontal;
        AxisTicks expected;
    };
    const Case cases[] = {
        {"ages every 5 years", {0, 70, true, 14, 0}, 600, true, {0, 5, 15, 1}},
        {"an automatic scale of odd divisions", {0, 70, true, 13, 0}, 600, true, {0, 70 / 13.0, 14, 1}},
        {"odd divisions in less room", {0, 70, true, 13, 0}, 300, true, {0, 70 / 13.0, 14, 2}},
        {"a fixed scale keeps its own steps", {0, 370, false, 5, 0}, 300, false, {0, 74, 6, 1}},
        {"the frequency clamp", {0, 6000, false, 8, 0}, 250, false, {0, 750, 9, 1}},
        {"a fixed scale from below zero", {-10, 10, false, 4, 0}, 300, false, {-10, 5, 5, 1}},
        {"ten divisions of height, as the options show them", {0, 20, true, 10, 0}, 280, false, {0, 2, 11, 1}},
        {"a scale to just above the largest value", {0, 69615, false, 5, 0}, 280, false, {0, 13923, 6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AxisTicks ticks = TicksToDraw(c.scale, c.length, font, c.horizontal);
        EXPECT_DOUBLE_EQ(ticks.anchor, c.expected.anchor);
        EXPECT_DOUBLE_EQ(ticks.interval, c.expected.interval);
        EXPECT_EQ(ticks.count, c.expected.count);
        EXPECT_EQ(ticks.labelEvery, c.expected.labelEvery);
    }

    // Crowded: every division is drawn, every k-th labelled, each label with its room.
    struct Crowded {
        const char* what;
        ValueScale scale;
        double length;
        bool horizontal;
    };
    const Crowded crowded[] = {
        {"22 divisions of age in 400 pixels", {0, 120, true, 22, 0}, 400, true},
        {"200 divisions in 300 pixels upright", {0, 100, false, 200, 0}, 300, false},
        {"40 divisions of a large volume across", {0, 108855, false, 40, 0}, 500, true},
    };
    for (const Crowded& c : crowded) {
        SCOPED_TRACE(c.what);
        const AxisTicks ticks = TicksToDraw(c.scale, c.length, font, c.horizontal);
        EXPECT_EQ(ticks.count, c.scale.majorDivisions + 1);
        EXPECT_DOUBLE_EQ(ticks.anchor, c.scale.minimum);
        EXPECT_DOUBLE_EQ(ticks.interval, (c.scale.maximum - c.scale.minimum) / c.scale.majorDivisions);
        EXPECT_GT(ticks.labelEvery, 1);
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (int i = 0; i < ticks.count; ++i) widest = std::max(widest, metrics.horizontalAdvance(TickLabel(ticks, i)));
        const double each = (c.horizontal ? widest : metrics.height()) + 12;
        EXPECT_GE(ticks.labelEvery * c.length / c.scale.majorDivisions, each) << "labels have their room";
        EXPECT_LT((ticks.labelEvery - 1) * c.length / c.scale.majorDivisions, 2 * each) << "no more left out than needed";
    }
}

TEST(FittedTitle, BreaksAtBlanksOnlyWhenTheTitleIsTooWide) {
    const QFont font;
    const QFontMetricsF metrics(font);
    const QString title = "Balsam Fir : Volume (ft\u00b3/acre) SVOL (fbm/acre) vs <Age> (years)";
    EXPECT_EQ(FittedTitle(title, font, metrics.horizontalAdvance(title) + 1), title);
    const double width = metrics.horizontalAdvance(title) / 2.5;
    const QString fitted = FittedTitle(title, font, width);
    const QStringList lines = fitted.split("<br>");
    EXPECT_GE(lines.size(), 3);
    QStringList plain;
    for (const QString& line : lines) {
        QString text = line;
        text.replace("&lt;", "<").replace("&gt;", ">");
        EXPECT_LE(metrics.horizontalAdvance(text), width) << text.toStdString();
        plain << text;
    }
    EXPECT_EQ(plain.join(' '), title);
    EXPECT_EQ(FittedTitle("Unbreakable", font, 5), "Unbreakable");
}

TEST(ChartDataText, LinesGiveTheirColumnsAndBarsTheirRowLabels) {
    ChartDescription lines = MaiLines();
    lines.data.columnLabels.resize(2);
    for (auto& row : lines.data.values) row.resize(2);
    lines.data.values.resize(3);
    EXPECT_EQ(ChartDataText(lines), "TMAI\tTMAI\r\n10\t1.2\r\n20\t2.5\r\n30\t3.1");

    ChartDescription bars = MaiBars();
    EXPECT_EQ(ChartDataText(bars),
              "\tTMAI\tMMAI\tSMAI\r\n"
              "10\t1.2\t0.4\t0\r\n"
              "20\t2.5\t1.9\t0.7\r\n"
              "30\t3.1\t2.6\t1.5\r\n"
              "30\t2.4\t2\t1.1\r\n"
              "40\t3.3\t2.9\t1.8");
}

}  // namespace
}  // namespace kvr

namespace kvr {
namespace {

// A chart of one series whose Y axis has `scale`.
ChartDescription OnScale(const ValueScale& scale) {
    ChartDescription chart = test::OneSeriesToTheScalesEnd("TVOL", 10, true);
    chart.yAxis.scale = scale;
    return chart;
}

// The decimals of a label, 0 for a whole number.
int DecimalsOf(const QString& label) {
    const qsizetype point = label.indexOf(u'.');
    return point < 0 ? 0 : static_cast<int>(label.size() - point - 1);
}

// The labels of one axis share one number of decimals, the fewest with which neighbours differ
// and none lies visibly off its tick, in the window, full screen and the saved picture; the
// picture draws them so.
TEST(ChartPicture, TheLabelsOfAnAxisShareTheFewestDecimalsThatTellThemApart) {
    struct Case {
        const char* what;
        ValueScale scale;
        int decimals;  // at the picture's size
    };
    const Case cases[] = {
        {"a fixed maximum of 36,098 in 7 divisions", {0, 36098, false, 7, 0}, 0},
        {"the same in 50 divisions", {0, 36098, false, 50, 0}, 0},
        {"0 to 70 in 13 divisions", {0, 70, false, 13, 0}, 1},
        {"halves", {0, 5, false, 10, 0}, 1},
        {"eighths", {0, 1, false, 8, 0}, 2},
        {"whole steps", {0, 6000, false, 8, 0}, 0},
        {"from below zero in quarters", {-1, 1, false, 8, 0}, 2},
    };
    for (const Case& c : cases) {
        const ChartDescription chart = OnScale(c.scale);
        for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.width()));
            const AxisTicks ticks = DrawnTicks(chart, size, true);
            QStringList drawn;
            for (const DrawnText& text : DrawnTexts(chart, size)) drawn << text.text;
            QString previous;
            for (int i = 0; i < ticks.count; i += ticks.labelEvery) {
                const QString label = TickLabel(ticks, i);
                const double value = ticks.anchor + i * ticks.interval;
                EXPECT_EQ(DecimalsOf(label), ticks.decimals) << label.toStdString();
                EXPECT_NE(label, previous);
                EXPECT_LE(std::abs(label.toDouble() - value), ticks.interval * ticks.labelEvery / 20) << label.toStdString();
                EXPECT_TRUE(drawn.contains(label)) << label.toStdString() << " is not drawn";
                previous = label;
            }
            if (size == ChartPictureSize()) {
                EXPECT_EQ(ticks.decimals, c.decimals);
            }
            // One decimal fewer would put a label off its tick.
            if (ticks.decimals > 0) {
                bool off = false;
                for (int i = 0; i < ticks.count; i += ticks.labelEvery) {
                    const double value = ticks.anchor + i * ticks.interval;
                    off = off || std::abs(QString::number(value, 'f', ticks.decimals - 1).toDouble() - value) >
                                     ticks.interval * ticks.labelEvery / 20;
                }
                EXPECT_TRUE(off) << "more decimals than needed";
            }
        }
    }
}

// Divisions too dense to tell apart keep their number in the options, and the picture draws
// the ticks and grid lines of every k-th only: a few pixels apart at least, the labels each on
// a tick of their own.
TEST(ChartPicture, DenseDivisionsDrawEveryKthTickAndGridLineOnly) {
    struct Case {
        const char* what;
        ValueScale scale;
    };
    const Case cases[] = {
        {"300 divisions", {0, 300, false, 300, 0}},
        {"97 divisions", {0, 97, false, 97, 0}},
        {"a typed 32767", {0, 100, false, 32767, 0}},
        {"60 divisions", {0, 600, false, 60, 4}},
    };
    for (const Case& c : cases) {
        const ChartDescription chart = OnScale(c.scale);
        for (const QSize size : {QSize(592, 480), QSize(981, 990), ChartPictureSize()}) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.width()));
            const AxisTicks ticks = DrawnTicks(chart, size, true);
            EXPECT_EQ(ticks.count, c.scale.majorDivisions + 1) << "the divisions the options show";
            EXPECT_EQ(ticks.labelEvery % ticks.drawEvery, 0);
            const QImage picture = ChartPicture(chart, size);
            const test::PlotSeen seen = test::SeePlot(picture, SeriesColour(0));
            EXPECT_EQ(seen.yTicks, (ticks.count - 1) / ticks.drawEvery + 1) << seen.Describe();
            for (const std::vector<int>* rows : {&seen.yTickRows, &seen.yGridRows}) {
                EXPECT_EQ(rows->size(), seen.yTickRows.size())
                    << (rows == &seen.yGridRows ? "grid lines" : "ticks");
                for (std::size_t i = 1; i < rows->size(); ++i) {
                    EXPECT_GE((*rows)[i] - (*rows)[i - 1], 5) << (rows == &seen.yGridRows ? "grid" : "tick") << " at "
                                                              << (*rows)[i];
                }
            }
        }
    }
}

}  // namespace
}  // namespace kvr
