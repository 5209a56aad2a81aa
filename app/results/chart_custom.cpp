/*
 * The custom chart options window. A combo box picks the X column from kColumnKeys, and 24 check
 * boxes, three in each of eight frames, pick the Y columns. Choosing an X key re-enables every Y
 * box, then unchecks and disables the box whose caption equals that key. OK joins the X key and
 * the checked Y keys with commas, hides the window and hands the list to `graph`; Cancel and
 * closing only hide it, so the window and its controls live on between uses.
 */
#include "chart_custom.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>

#include "definitions_window.h"
#include "proportional_layout.h"
#include "report_lines.h"
#include "services.h"
#include "twips.h"
#include "window_order.h"

namespace kvr {

Chart_Custom::Chart_Custom(QWidget* parent) : QMainWindow(parent) {
    SetWindowFont(this);
    setObjectName("Chart_Custom");
    setWindowTitle("Custom Chart Options");
    SetDialogFrame(this);
    Var_Defn_Mnu = menuBar()->addAction("&Variable Definitions...", this, &Chart_Custom::Var_Defn_Mnu_Click);
    Var_Defn_Mnu->setObjectName("Var_Defn_Mnu");
    BuildControls();
    KeepProportional(this);

    // Load: the 25 keys in grid order, SAGE chosen, every Y box enabled and unchecked.
    cmbDomainSelect->clear();
    for (std::string_view key : kColumnKeys) cmbDomainSelect->addItem(QString::fromLatin1(key.data(), key.size()));
    cmbDomainSelect->setListIndex(0);
}

void Chart_Custom::BuildControls() {
    auto* interior = new QWidget(this);
    setCentralWidget(interior);
    // The interior is 6840 by 5400 twips, and every control below is placed in twips inside its
    // parent frame.
    SetInteriorSizeInTwips(this, 6840, 5400);

    auto* xFrame = new QGroupBox("X-Axis Setup", interior);
    xFrame->setObjectName("XFrame");
    PlaceInTwips(xFrame, 120, 120, 6600, 960);
    auto* xHint = new QLabel("Select the X-Axis Variable to plot against.", xFrame);
    PlaceInTwips(xHint, 120, 270, 6360, 255);
    cmbDomainSelect = new ComboBox(xFrame);
    cmbDomainSelect->setObjectName("cmbDomainSelect");
    PlaceInTwips(cmbDomainSelect, 120, 555, 1800, 315);
    cmbDomainSelect->onClick = [this] { cmbDomainSelect_Click(); };

    auto* yFrame = new QGroupBox("Y-Axis Setup", interior);
    yFrame->setObjectName("YFrame");
    PlaceInTwips(yFrame, 120, 1200, 6600, 3480);
    auto* yHint = new QLabel("Select dependent variables to be plotted against the above selection.", yFrame);
    PlaceInTwips(yHint, 120, 270, 6360, 255);

    struct FrameSpec {
        std::array<CheckBox*, 3>* boxes;
        const char* name;
        const char* caption;
    };
    const FrameSpec frames[] = {
        {&cbDBH, "cbDBH", "Diameter"},      {&cbBA, "cbBA", "Basal Area"},
        {&cbF, "cbF", "Frequency"},         {&cbH, "cbH", "Height"},
        {&cbVOL, "cbVOL", "Volume"},        {&cbMAI, "cbMAI", "M.A.I."},
        {&cbCVOL, "cbCVOL", "Cumulative Vol."}, {&cbCMAI, "cbCMAI", "Cumulative M.A.I."},
    };
    // kColumnKeys[0] is SAGE; the Y keys follow in frame order, three to a frame.
    for (int f = 0; f < 8; ++f) {
        const FrameSpec& spec = frames[f];
        auto* frame = new QGroupBox(spec.caption, yFrame);
        frame->setObjectName(QString(spec.name) + "Frame");
        // The frames stand in two rows of four: for f = 5, the column is 1 and the row is 1, so
        // the frame sits at (120 + 1605, 630 + 1410) = (1725, 2040).
        PlaceInTwips(frame, 120 + (f % 4) * 1605, 630 + (f / 4) * 1410, 1545, 1320);
        for (int i = 0; i < 3; ++i) {
            // Key index 1 + f*3 + i skips the X key at 0; f = 7, i = 2 gives 24, the last of the
            // 25 keys.
            const std::string_view key = kColumnKeys[static_cast<std::size_t>(1 + f * 3 + i)];
            auto* box = new CheckBox(QString::fromLatin1(key.data(), key.size()), frame);
            box->setObjectName(QString("%1_%2").arg(spec.name).arg(i));
            // Each box's index within its frame is 0 to 2, matching its place in the frame's
            // array.
            SetControlIndex(box, i);
            PlaceInTwips(box, 150, 300 + i * 315, 1100, 285);
            (*spec.boxes)[static_cast<std::size_t>(i)] = box;
        }
    }

    btnOK = new CommandButton("OK", interior);
    btnOK->setObjectName("btnOK");
    PlaceInTwips(btnOK, 3960, 4830, 1300, 420);
    btnOK->onClick = [this] { btnOK_Click(); };
    btnCancel = new CommandButton("Cancel", interior);
    btnCancel->setObjectName("btnCancel");
    PlaceInTwips(btnCancel, 5400, 4830, 1300, 420);
    btnCancel->onClick = [this] { btnCancel_Click(); };
}

// The order (frame by frame, three boxes each) matches kColumnKeys[1..24], which fixes the column
// order OK sends.
std::array<CheckBox*, 24> Chart_Custom::YBoxes() const {
    std::array<CheckBox*, 24> boxes{};
    std::size_t n = 0;
    for (const auto* frame : {&cbDBH, &cbBA, &cbF, &cbH, &cbVOL, &cbMAI, &cbCVOL, &cbCMAI}) {
        for (CheckBox* box : *frame) boxes[n++] = box;
    }
    return boxes;
}

void Chart_Custom::ClearAllChecks() {
    for (CheckBox* box : YBoxes()) box->setValue(false);
}

void Chart_Custom::EnableAllChecks() {
    for (CheckBox* box : YBoxes()) box->setEnabled(true);
}

void Chart_Custom::DisableCheck(CheckBox* box) {
    box->setValue(false);
    box->setEnabled(false);
}

// The X variable is never also a Y variable.
void Chart_Custom::cmbDomainSelect_Click() {
    // Re-enabling first undoes the box disabled for the previous X choice before the new one is
    // disabled.
    EnableAllChecks();
    const QString key = cmbDomainSelect->text();
    for (CheckBox* box : YBoxes()) {
        // Boxes are matched to the X key by caption text, which holds the key as loaded.
        if (box->text() == key) DisableCheck(box);
    }
}

void Chart_Custom::btnOK_Click() {
    std::string cols = cmbDomainSelect->text().toStdString();
    bool any = false;
    for (const CheckBox* box : YBoxes()) {
        if (!box->value()) continue;
        // With X key "A" and boxes "B" and "C" checked, cols ends as "A,B,C".
        cols += "," + box->text().toStdString();
        any = true;
    }
    if (!any) {
        // Without a Y column, the window stays open with its choices unchanged.
        ShowMessage(this, {kNoYVariableMessage, {}, MessageIcon::Exclamation, MessageButtons::Ok});
        return;
    }
    hide();
    // The window is hidden before the callback runs; with no callback set, OK only hides the
    // window.
    if (graph) graph(cols);
}

void Chart_Custom::btnCancel_Click() {
    // Cancel clears the checks but keeps the X choice and which boxes are disabled.
    ClearAllChecks();
    hide();
}

void Chart_Custom::Var_Defn_Mnu_Click() { ShowColumnDefinitions(); }

void Chart_Custom::closeEvent(QCloseEvent* event) {
    // Closing is turned into a hide, so the window keeps its X choice and the boxes' enabled
    // states for the next showing.
    hide();
    event->accept();
}

}  // namespace kvr
