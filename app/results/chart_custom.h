#pragma once

// The custom chart dialog: one X variable from a drop-down list and any of the 24 Y variables
// from check boxes in eight frames (total, merchantable and sawlog figure of each quantity).
// OK hands the choice to the graph as a column list, the Y keys in the order of the results
// grid; OK and Cancel only hide the dialog, so its choices are there the next time.

#include <QMainWindow>

#include <array>
#include <functional>
#include <string>

#include "controls.h"

class QAction;
class QGroupBox;

namespace kvr {

inline constexpr const char* kNoYVariableMessage = "You must select at least one Y-Axis Variable to graph.";

class Chart_Custom : public QMainWindow {
    Q_OBJECT
public:
    explicit Chart_Custom(QWidget* parent = nullptr);

    ComboBox* cmbDomainSelect;
    // Index 0 the total, 1 the merchantable, 2 the sawlog figure.
    std::array<CheckBox*, 3> cbDBH;
    std::array<CheckBox*, 3> cbBA;
    std::array<CheckBox*, 3> cbF;
    std::array<CheckBox*, 3> cbH;
    std::array<CheckBox*, 3> cbVOL;
    std::array<CheckBox*, 3> cbMAI;
    std::array<CheckBox*, 3> cbCVOL;
    std::array<CheckBox*, 3> cbCMAI;
    CommandButton* btnOK;
    CommandButton* btnCancel;
    QAction* Var_Defn_Mnu;

    // The 24 Y boxes in the order of the results grid (TDBH to CSMAI).
    std::array<CheckBox*, 24> YBoxes() const;

    // Draws the graph of a column list (the X key, then the checked Y keys). The program's
    // dialog draws it in the results window.
    std::function<void(const std::string& cols)> graph;

    void cmbDomainSelect_Click();
    void btnOK_Click();
    void btnCancel_Click();
    void Var_Defn_Mnu_Click();

protected:
    // The close box hides the dialog, keeping its choices, as OK does.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ClearAllChecks();
    void EnableAllChecks();
    void DisableCheck(CheckBox* box);
};

// The program's custom chart dialog, created (and filled) when first asked for; its OK graphs
// in the program's results window.
Chart_Custom& CustomChartDialog();

}  // namespace kvr
