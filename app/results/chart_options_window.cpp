/*
 * Keeps the chart options dialog in step with the loaded chart window's description. Reload_Click
 * copies the description's axis scales, legend and grid into the controls. Accept_Click first
 * reads all eight text boxes, then writes the auto flags, scales, grid pens and legend, redraws
 * and reloads. ChartOptions() is a static store that outlives the dialog. TheOptionsWindow's
 * QPointer lets callers know whether the dialog still exists.
 */
#include "chart_options_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QMouseEvent>

#include "chart_options_input.h"
#include "chart_window.h"
#include "proportional_layout.h"
#include "services.h"
#include "twips.h"
#include "window_order.h"

namespace kvr {
namespace {

// Enter in any of the eight text boxes accepts the dialog, as the Accept label does.
constexpr int kEnterKey = 13;

QString BoxText(double value) { return QString::fromStdString(ScaleText(value)); }

AxisScaleTexts TextsOf(const TextBox* max, const TextBox* min, const TextBox* major, const TextBox* minor) {
    return {max->text().toStdString(), min->text().toStdString(), major->text().toStdString(),
            minor->text().toStdString()};
}

// An axis's scale from the boxes: automatic scaling takes its bounds and major divisions
// from the data (round ends, round steps); otherwise they are the boxes'. The minor divisions
// are the box's either way. Bars have no X values to follow: their X scale keeps the flag and
// takes the boxes' bounds and divisions, which are the scale's own.
void ApplyScale(ChartDescription& chart, bool yAxis, bool automatic, const AxisScaleEntry& entry) {
    ValueScale& scale = yAxis ? chart.yAxis.scale : chart.xAxis.scale;
    if (automatic && (yAxis || chart.LineMode())) {
        SetAutomaticScale(chart, yAxis);
    } else {
        scale.automatic = automatic;
        scale.maximum = entry.maximum;
        scale.minimum = entry.minimum;
        scale.majorDivisions = entry.majorDivisions;
    }
    // Set after SetAutomaticScale, so the typed minor divisions win even when the data set the
    // rest.
    scale.minorDivisions = entry.minorDivisions;
}

}  // namespace

ClickLabel::ClickLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The base handler runs first; a press dragged off the label before release is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

Chart_Opt::Chart_Opt(QWidget* parent) : QMainWindow(parent) {
    SetWindowFont(this);
    setObjectName("Chart_Opt");
    setWindowTitle("Chart Options");
    SetDialogFrame(this);
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("File_Mnu");
    Save_Mnu = file->addAction("&Save", this, &Chart_Opt::Save_Mnu_Click);
    Save_Mnu->setObjectName("Save_Mnu");
    Cancel_Mnu = file->addAction("&Cancel");
    Cancel_Mnu->setObjectName("Cancel_Mnu");
    BuildControls();
    KeepProportional(this);
}

void Chart_Opt::BuildControls() {
    auto* interior = new QWidget(this);
    setCentralWidget(interior);
    // At 1440 twips to the inch this is an inside of about 3.42 by 2.63 inches.
    SetInteriorSizeInTwips(this, 4920, 3780);

    struct AxisBoxes {
        QGroupBox** frame;
        const char* frameName;
        const char* caption;
        TextBox** boxes[4];
        const char* names[4];
        CheckBox** autoBox;
        const char* autoName;
        const char* autoCaption;
        int left;
    };
    // The X frame spans 120 to 2400 twips and the Y frame starts at 2520, leaving a 120-twip gap.
    const AxisBoxes axes[] = {
        {&XFrame, "XFrame", "X Axis", {&XMax, &XMin, &XDMaj, &XDMin}, {"XMax", "XMin", "XDMaj", "XDMin"},
         &AutoX, "AutoX", "Auto Set X", 120},
        {&YFrame, "YFrame", "Y Axis", {&YMax, &YMin, &YDMaj, &YDMin}, {"YMax", "YMin", "YDMaj", "YDMin"},
         &AutoY, "AutoY", "Auto Set Y", 2520},
    };
    const char* captions[4] = {"Max:", "Min:", "Major Div:", "Minor Div: "};
    for (const AxisBoxes& axis : axes) {
        auto* frame = new QGroupBox(axis.caption, interior);
        frame->setObjectName(axis.frameName);
        PlaceInTwips(frame, axis.left, 120, 2280, 2400);
        *axis.frame = frame;
        for (int i = 0; i < 4; ++i) {
            auto* label = new QLabel(captions[i], frame);
            label->setObjectName(QString(axis.names[i]) + "Label");
            // Each label sits 30 twips below its box's top so the texts line up; row 3's box spans
            // 1560 to 1890, above the Auto box at 2000.
            PlaceInTwips(label, 120, 330 + i * 420, 1020, 300);
            auto* box = new TextBox(frame);
            box->setObjectName(axis.names[i]);
            PlaceInTwips(box, 1140, 300 + i * 420, 1020, 330);
            box->onKeyPress = [this](int& key) {
                if (key == kEnterKey) Accept_Click();
            };
            *axis.boxes[i] = box;
        }
        auto* autoBox = new CheckBox(axis.autoCaption, frame);
        autoBox->setObjectName(axis.autoName);
        PlaceInTwips(autoBox, 120, 2000, 2040, 300);
        *axis.autoBox = autoBox;
    }

    Grid = new CheckBox("Grid", interior);
    Grid->setObjectName("Grid");
    PlaceInTwips(Grid, 240, 2640, 1200, 300);
    Legend = new CheckBox("Legend", interior);
    Legend->setObjectName("Legend");
    PlaceInTwips(Legend, 2640, 2640, 1200, 300);

    struct LabelButton {
        ClickLabel** label;
        const char* name;
        const char* caption;
        int left;
    };
    const LabelButton labels[] = {
        {&AcceptLabel, "Accept", "Accept", 240},
        {&CancelLabel, "Cancel", "Cancel", 1800},
        {&ReloadLabel, "Reload", "Reload", 3360},
    };
    for (const LabelButton& spec : labels) {
        auto* label = new ClickLabel(spec.caption, interior);
        label->setObjectName(spec.name);
        PlaceInTwips(label, spec.left, 3120, 1320, 420);
        *spec.label = label;
    }
    // Assigned after the loop because the loop only fills the member pointers.
    AcceptLabel->onClick = [this] { Accept_Click(); };
    CancelLabel->onClick = [this] { Cancel_Click(); };
    ReloadLabel->onClick = [this] { Reload_Click(); };

    // Holds the forced Y maximum's text; SetMax and Reload_Click write it.
    Max = new QLabel(interior);
    Max->setObjectName("Max");
    Max->hide();
}

void Chart_Opt::Reload_Click() {
    Chart_Frm* window = LoadedChartWindow();
    if (!window) return;
    const ChartDescription& chart = window->Description();
    const ChartOptionFlags& flags = ChartOptions();
    const bool lines = window->LineMode();
    // In bar mode the X controls stay disabled, but Accept_Click still reads what Reload_Click put
    // in them.
    for (QWidget* control : std::initializer_list<QWidget*>{XMax, XMin, XDMaj, XDMin, AutoX}) {
        control->setEnabled(lines);
    }
    // "Auto Set" shows whether the axis scales itself now, whichever way it came to.
    AutoX->setValue(chart.xAxis.scale.automatic);
    XMax->setText(BoxText(chart.xAxis.scale.maximum));
    XMin->setText(BoxText(chart.xAxis.scale.minimum));
    XDMaj->setText(QString::number(chart.xAxis.scale.majorDivisions));
    XDMin->setText(QString::number(chart.xAxis.scale.minorDivisions));
    AutoY->setValue(chart.yAxis.scale.automatic);
    YMax->setText(BoxText(chart.yAxis.scale.maximum));
    YMin->setText(BoxText(chart.yAxis.scale.minimum));
    YDMaj->setText(QString::number(chart.yAxis.scale.majorDivisions));
    YDMin->setText(QString::number(chart.yAxis.scale.minorDivisions));
    Legend->setValue(chart.legend.visible);
    // Only the X axis is read; Accept_Click gives both axes the same pen, so the two agree.
    Grid->setValue(chart.xAxis.majorGrid != GridPen::None);
    Max->setText(QString::fromStdString(flags.forcedMaximum));
}

bool Chart_Opt::Accept_Click() {
    // Every box is read before anything changes, so a refused box leaves the chart as it was.
    const AxisScaleReading x = ReadAxisScale("X Axis", TextsOf(XMax, XMin, XDMaj, XDMin));
    const AxisScaleReading y = ReadAxisScale("Y Axis", TextsOf(YMax, YMin, YDMaj, YDMin));
    // X is checked first, so when both axes are bad only the X axis's problem is shown.
    for (const AxisScaleReading* reading : {&x, &y}) {
        if (!reading->entry) {
            ShowMessage(this, {QString::fromStdString(reading->problem), "Input Error",
                               MessageIcon::Exclamation, MessageButtons::Ok});
            return false;
        }
    }
    Chart_Frm* window = LoadedChartWindow();
    // With no chart window nothing is applied, not even the auto flags.
    if (!window) return false;
    ChartOptionFlags& flags = ChartOptions();
    flags.autoScaleX = AutoX->value();
    flags.autoScaleY = AutoY->value();
    ChartDescription& chart = window->Description();
    ApplyScale(chart, false, flags.autoScaleX, *x.entry);
    ApplyScale(chart, true, flags.autoScaleY, *y.entry);
    // The minor grid is always cleared; the check box only chooses dotted major lines or none.
    const GridPen major = Grid->value() ? GridPen::Dotted : GridPen::None;
    for (ChartAxis* axis : {&chart.xAxis, &chart.yAxis}) {
        axis->majorGrid = major;
        axis->minorGrid = GridPen::None;
    }
    EnableLegend(chart, Legend->value());
    window->Redraw();
    // Shows what was actually applied: with automatic scaling the bounds worked out from the data
    // replace the typed ones.
    Reload_Click();
    return true;
}

void Chart_Opt::Cancel_Click() {
    // Throws away edits that were never accepted, so the dialog shows the chart's settings the
    // next time it opens.
    Reload_Click();
    hide();
}

void Chart_Opt::Save_Mnu_Click() {
    // A refused box keeps the dialog open with its message; nothing was applied to report.
    if (!Accept_Click()) return;
    ShowMessage(this, {kSettingsAppliedMessage, {}, MessageIcon::None, MessageButtons::Ok});
    hide();
}

void Chart_Opt::SetMax(const QString& caption) {
    Max->setText(caption);
    Chart_Frm* window = LoadedChartWindow();
    if (!window) {
        // With no chart the caption is only remembered, for use when a chart window exists.
        ChartOptions().forcedMaximum = caption.toStdString();
        return;
    }
    const std::string before = ChartOptions().forcedMaximum;
    SetForcedMaximum(window->Description(), ChartOptions(), caption.toStdString());
    // Redraws only on a real change: setting "120" when 120 is already forced draws nothing.
    if (ChartOptions().forcedMaximum != before) window->Redraw();
}

// Opening, activating or focusing the dialog shows the chart's current settings. Coming back
// from a message box of its own is no new activation: a refused text stays in its box for
// the user to mend.
bool Chart_Opt::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    switch (event->type()) {
        case QEvent::Show: Reload_Click(); break;
        // A modal box open when the dialog loses focus, such as its own error message, marks the
        // next activation as a return from it.
        case QEvent::WindowDeactivate: leftForModal_ = QApplication::activeModalWidget() != nullptr; break;
        case QEvent::WindowActivate:
            // That return skips one reload, and the flag is cleared either way.
            if (!leftForModal_) Reload_Click();
            leftForModal_ = false;
            break;
        default: break;
    }
    return handled;
}

void Chart_Opt::closeEvent(QCloseEvent* event) {
    hide();
    // Ignoring the close keeps the dialog and its controls alive; it is only hidden.
    event->ignore();
}

ChartOptionFlags& ChartOptions() {
    static ChartOptionFlags flags;
    return flags;
}

namespace {
QPointer<Chart_Opt>& TheOptionsWindow() {
    // The QPointer turns null if the dialog is deleted, so ChartOptionsWindow then makes a new
    // one.
    static QPointer<Chart_Opt> window;
    return window;
}
}  // namespace

Chart_Opt& ChartOptionsWindow() {
    QPointer<Chart_Opt>& window = TheOptionsWindow();
    if (!window) {
        window = new Chart_Opt;
        // A new dialog is filled at once, so its boxes already hold the chart's values before it
        // is first shown.
        window->Reload_Click();
    }
    return *window;
}

Chart_Opt* ExistingChartOptionsWindow() { return TheOptionsWindow().data(); }

}  // namespace kvr
