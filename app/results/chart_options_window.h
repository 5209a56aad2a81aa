#pragma once

// The chart options dialog: the scales of the chart's two value axes, its grid lines and its
// legend. Reload fills it from the chart window's chart; Accept checks every box and then
// applies them all; Cancel and File > Save hide it. One instance for the program's life
// (its close box hides it). With no chart window loaded it changes nothing.

#include <QLabel>
#include <QMainWindow>

#include "chart_description.h"
#include "controls.h"

class QAction;
class QGroupBox;

namespace kvr {

inline constexpr const char* kSettingsAppliedMessage = "Settings Applied";

// A label that acts as a button when clicked.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& caption, QWidget* parent = nullptr);
    Handler onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class Chart_Opt : public QMainWindow {
    Q_OBJECT
public:
    explicit Chart_Opt(QWidget* parent = nullptr);

    QGroupBox* XFrame;
    TextBox* XMax;
    TextBox* XMin;
    TextBox* XDMaj;
    TextBox* XDMin;
    CheckBox* AutoX;
    QGroupBox* YFrame;
    TextBox* YMax;
    TextBox* YMin;
    TextBox* YDMaj;
    TextBox* YDMin;
    CheckBox* AutoY;
    CheckBox* Grid;
    CheckBox* Legend;
    ClickLabel* AcceptLabel;
    ClickLabel* CancelLabel;
    ClickLabel* ReloadLabel;
    QLabel* Max;  // hidden: the forced Y maximum
    QAction* Save_Mnu;
    QAction* Cancel_Mnu;

    // Fills the boxes from the chart.
    void Reload_Click();
    // Checks all eight boxes and applies them to the chart, then reloads. False (after a
    // message naming the box) when a box does not hold what it must; nothing is applied then.
    bool Accept_Click();
    void Cancel_Click();
    void Save_Mnu_Click();

    // Sets the hidden Max label's caption; a change forces the Y maximum (a number) or
    // releases it ("").
    void SetMax(const QString& caption);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    bool leftForModal_ = false;
};

// What the options remember between graphs: "Auto Set X", "Auto Set Y" as last accepted and
// the forced Y maximum. Kept for the program's life, whether or not the dialog exists.
ChartOptionFlags& ChartOptions();

// The program's chart options dialog, created hidden when first asked for.
Chart_Opt& ChartOptionsWindow();
// The dialog when it exists, else null.
Chart_Opt* ExistingChartOptionsWindow();

}  // namespace kvr
