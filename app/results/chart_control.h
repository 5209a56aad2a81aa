#pragma once

// The chart control: draws a chart description and serves its picture and its data text. The
// description is plain state owned by the chart window; this control only draws it. The
// control, a full screen and the picture for copy, print and save are one drawing: everything
// is laid out from the description and the size alone and painted by the same code.
//
// XY chart: one line through visible points per series over two value axes. Bar chart: one
// bar per series in a group per row over the row labels, each row its own bar group even when
// two rows carry the same label.

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "chart_description.h"

namespace kvr {

// The size of the chart's picture for copy, print and save: 10000 twips square.
inline constexpr int kChartPictureTwips = 10000;

// How a value axis `length` pixels long (between its scale's ends) is drawn: its scale from
// the minimum to the maximum in exactly the major divisions the chart options show. A tick (and
// a grid line, where the grid is on) at every division, or at every `drawEvery`-th where
// divisions would stand closer than a few pixels; a label at every `labelEvery`-th division
// from the minimum (a multiple of `drawEvery`), which is every division unless the labels would
// crowd. The labels of an axis all carry `decimals` decimals: the fewest with which every label
// lies within a twentieth of a label step of its value, so that neighbours differ. Inside the
// frame the plot keeps a few pixels of room beyond the scale's ends, so that a point at an end
// of the scale is drawn whole.
struct AxisTicks {
    double anchor = 0;    // the scale's minimum
    double interval = 1;  // one major division
    int count = 2;        // the major divisions + 1
    int labelEvery = 1;   // a label at every k-th division
    int drawEvery = 1;    // a tick and grid line at every k-th division
    int decimals = 0;     // of every label
};

class ChartControl : public QWidget {
    Q_OBJECT
public:
    explicit ChartControl(QWidget* parent = nullptr);
    ~ChartControl() override;

    // Draws `chart` in place of what was drawn.
    void Draw(const ChartDescription& chart);

    // Runs when the user clicks a data point or a bar: the series (from 0) and the data row
    // (from 0) of the chart's data. It runs from the event loop once the click is handled.
    std::function<void(int series, int row)> onPointSelected;

    // Where the data point (or the middle of the bar) of `series` at `row` is drawn, in this
    // control's coordinates; (-1, -1) when there is no such point.
    QPoint PointPosition(int series, int row) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Select(int series, int row);
    class Impl;
    Impl* impl_;
};

AxisTicks TicksToDraw(const ValueScale& scale, double length, const QFont& labelFont, bool horizontal);

// The label of the tick at division `index` (from 0).
QString TickLabel(const AxisTicks& ticks, int index);

// The ticks an axis of `chart` is drawn with at `size` pixels (XY: the X or the Y axis; bar:
// the Y axis only).
AxisTicks DrawnTicks(const ChartDescription& chart, QSize size, bool yAxis);

// Every text of `chart` drawn at `size` pixels (titles, tick and row labels), with the box it is
// drawn in; an upright text reads from the foot of its box up.
struct DrawnText {
    QString text;
    QRectF box;
    QFont font;
    bool upright = false;
};
std::vector<DrawnText> DrawnTexts(const ChartDescription& chart, QSize size);

// `text` as a chart title or axis title `width` pixels wide in `font`: unchanged when it fits
// on one line, else broken at blanks into lines that do (one line per <br>, each line's text
// escaped as rich text), so that no word of it is cut off.
QString FittedTitle(const QString& text, const QFont& font, double width);

// The colours of the series, one of its own for each of the first kSeriesColours series (then
// they repeat), and the shape of each series' points: series that follow each other differ in
// shape as well, so that close colours are still told apart.
inline constexpr int kSeriesColours = 24;
QColor SeriesColour(int series);
enum class PointShape { Disc, Square, Triangle, Diamond };
PointShape SeriesShape(int series);

// The legend as drawn below the plot: one entry per series, the point's shape in the series'
// colour (a square for bars) and the series name in full, in as many centred rows as the
// width needs. Rectangles in the chart's pixels.
struct LegendEntry {
    QString name;
    QRectF swatch;
    QRectF text;
};
struct LegendPlace {
    std::vector<LegendEntry> entries;
    QRectF area;  // all the entries, the rows' full width
};
LegendPlace PlaceLegend(const ChartDescription& chart, QSizeF size);

// `chart` drawn into a picture of `size` pixels, independent of any window.
QImage ChartPicture(const ChartDescription& chart, QSize size);

// The picture size of the enlarged copy in pixels (10000 twips square).
QSize ChartPictureSize();

// The chart's data as a table for a spreadsheet: a first line of column labels, then one line
// per data row, cells separated by TAB and lines by CR LF. A bar chart's rows begin with their
// row label (the first line then with an empty cell).
QString ChartDataText(const ChartDescription& chart);

}  // namespace kvr
