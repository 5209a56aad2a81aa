#pragma once

// The chart window: the chart of the last graph, with a column of eight buttons to switch
// between lines and bars, open the chart options, go full screen and back, print, copy and
// save the chart, and close the window. Clicking a data point shows its series, X and Y value.
//
// The window owns the chart description that is drawn. A graph of the results window works
// on it and then shows it:
//   Chart_Frm& window = ChartWindow();
//   ... change window.Chart() ...
//   window.ShowChart();
// One instance at a time: ChartWindow() creates (and loads) it when none is loaded. Closing
// it with its close box destroys it; the next graph creates it anew. Code that keeps a window
// across events holds it in a QPointer or asks LoadedChartWindow() again.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "chart_control.h"
#include "chart_description.h"
#include "controls.h"

namespace kvr {

inline constexpr const char* kCopyGraphMessage =
    "Table copied to clipboard.\nIn excel, use 'Paste' to paste the data into a table, or use \n"
    "Paste->Special to paste the image itself";
inline constexpr const char* kPrintedMessage = "Chart sent to default printer.";
inline constexpr const char* kNotPrintedMessage = "The chart was not printed: %1";
inline constexpr const char* kSaveGraphPrompt = "Select a filename to save as with no extension:";
// The caption in full screen: empty to the eye. A caption of no characters at all would show
// the program's name, which the desktop puts in place of an empty one.
inline constexpr const char* kFullScreenCaption = " ";
inline constexpr const char* kGraphSavedMessage = "The files: %1.bmp & %1.txt were saved successfully.";

// The results window's operations that the Line and Bar buttons call: redraw the current
// graph as lines, or as bars. The results window sets them once; unset, the buttons do
// nothing.
struct ChartRedraws {
    std::function<void()> LineGraph;
    std::function<void()> BarGraph;
};
// Returns the redraws in use before.
ChartRedraws SetChartRedraws(ChartRedraws redraws);

class Chart_Frm : public QWidget {
    Q_OBJECT
public:
    explicit Chart_Frm(QWidget* parent = nullptr);
    ~Chart_Frm() override;

    ChartControl* Chart;
    CommandButton* Axis;
    CommandButton* Line_Btn;
    CommandButton* Bar_Btn;
    CommandButton* FullScreen;
    CommandButton* Print_Btn;
    CommandButton* Copy_Btn;
    CommandButton* Save_Btn;
    CommandButton* Close_Btn;

    // The chart as it is drawn (after ShowChart) and as graphs and the options change it.
    ChartDescription& Description() { return chart_; }
    const ChartDescription& Description() const { return chart_; }
    // Draws the description again, without showing the window.
    void Redraw();
    // Draws the description, shows the window and brings it to the top. In the normal layout
    // the caption names the stand and units of the run the chart is drawn from (see
    // SetStandTitle).
    void ShowChart();
    // The title line of the run whose figures the chart draws ("Softwood: ...  Unit: ..."): the
    // caption in the normal layout from the next ShowChart on. Until one is given the caption is
    // the results window's title.
    void SetStandTitle(const QString& title) { standTitle_ = title; }

    // True while the chart shows lines, false while it shows bars.
    bool LineMode() const { return chart_.LineMode(); }
    // Legend shown (Arial 8 points at the bottom right) or hidden; redraws.
    void Enable_Legend(bool enable);

    // "Yes" in the full-screen layout, "No" in the normal one.
    const QString& FullScreenTag() const { return fullScreenTag_; }

    // Button handlers.
    void Axis_Click();
    void Line_Btn_Click();
    void Bar_Btn_Click();
    void FullScreen_Click();
    void Print_Btn_Click();
    void Copy_Btn_Click();
    void Save_Btn_Click();
    void Close_Btn_Click();

    // A data point was clicked: series and row from 0.
    void Chart_PointSelected(int series, int row);

    // The enlarged copy: the chart's picture at 10000 twips square and its data text, both
    // put on the clipboard.
    QImage EnlargedCopy();

    // The normal layout, taken when the window is built (twips).
    int SavedChartWidth = 0;
    int SavedChartHeight = 0;
    int SavedChartTop = 0;
    int SavedButtonLeft = 0;
    int SavedFormWidth = 0;
    int SavedFormHeight = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons(int left);
    QString NormalCaption() const;
    void ApplyFullScreenLayout();
    std::vector<CommandButton*> Buttons() const;

    ChartDescription chart_;
    QString fullScreenTag_ = "No";
    std::optional<QString> standTitle_;
    // Where the window's inside stood before full screen, to stand there again afterwards.
    std::optional<QPoint> normalPlace_;
};

// The screen size in pixels.
void CalcRes(int& width, int& height);

// The message of a clicked data point: "Series: ", "Year: ", "Value: " lines.
QString DataPointMessage(const ChartDescription& chart, int series, int row);

// The chart window, created and loaded when none is; LoadedChartWindow() is null then.
Chart_Frm& ChartWindow();
Chart_Frm* LoadedChartWindow();

}  // namespace kvr
