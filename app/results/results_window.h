#pragma once

// The results window: the yield table of the last single run in a grid (row 1 the 25 column
// keys, rows 2 onward the values), with copy, save as a text or HTML report, the column
// definitions and the graph buttons.
//
// After a single run the main window hands over the run in one call:
//   ResultsWindow().ShowSingleRun(title, ytbhLabel, ytbhValue, paramLine, rows, unitSystem, species);
// which replaces the table, labels and strings, shows the window, enables the run's graph
// buttons and copies the whole table. The steps it is made of are public as well.

#include <vector>
#include <QLabel>
#include <QMainWindow>
#include <QStringList>

#include <array>
#include <string>

#include "controls.h"
#include "flex_grid.h"
#include "graph_engine.h"
#include "single_run_report.h"
#include "stand_kinds.h"

class QAction;

namespace kvr {

inline constexpr const char* kNothingSelectedMessage = "Please select something on table before copying";
inline constexpr const char* kSaveErrorMessage =
    "Error saving...  Ensure that the file exists and is not in use by another program.";
// Asked before a report replaces a file whose name the Save added the extension to; %1 is
// the file name.
inline constexpr const char* kReplaceReportQuestion = "%1 already exists.\nDo you want to replace it?";
inline constexpr const char* kReplaceReportTitle = "Confirm Save As";

class Output : public QMainWindow {
    Q_OBJECT
public:
    explicit Output(QWidget* parent = nullptr);

    // Controls.
    QLabel* Title;
    QLabel* YTBH;
    FlexGrid* Table;
    CommandButton* btnGrphCust;
    CommandButton* btnGrphCol;
    CommandButton* graphMai;
    CommandButton* grphBa;
    CommandButton* grphCumMai;
    CommandButton* grphCumVol;
    CommandButton* grphDiameter;
    CommandButton* grphFrequency;
    CommandButton* grphHeight;
    CommandButton* grphVolume;

    // Menu items.
    QAction* Open_Mnu;
    QAction* Save_Mnu;
    QAction* Close_Window_Mnu;
    QAction* Close_Program_Mnu;
    QAction* Select_All_Mnu;
    QAction* Copy_Mnu;
    QAction* Definitions_Mnu;

    // The last run's years to breast height ("7") and parameters ("0", TAB, wood code, TAB,
    // the 18 plot record fields each followed by a TAB).
    const QString& YTBHValue() const { return ytbhValue_; }
    void SetYTBHValue(const QString& value) { ytbhValue_ = value; }
    const QString& ParamLine() const { return paramLine_; }
    void SetParamLine(const QString& line) { paramLine_ = line; }

    // Replaces the table by the value rows (25 texts each, SAGE to CSMAI) and the labels and
    // strings by the run's, shows the window, enables the run's graph buttons and puts the
    // whole table on the clipboard, leaving the SAGE key cell current. The run's unit system
    // and species caption title its graphs.
    void ShowSingleRun(const std::string& title, const std::string& ytbhLabel,
                       const std::string& ytbhValue, const std::string& paramLine,
                       const std::vector<YieldRowTexts>& rows,
                       Units unitSystem, const std::string& species);

    // The unit system and step-3 species caption of the run the
    // table holds.
    Units RunUnitSystem() const { return runUnitSystem_; }
    const std::string& RunSpecies() const { return runSpecies_; }
    void SetRunLabels(Units unitSystem, const std::string& species);

    // Filling the table after a run.
    // Clears the grid to one fixed row and column, 26 columns, and adds the names row (row 1).
    void PrepareTable();
    // Appends one value row: the 25 texts SAGE to CSMAI.
    void AddValueRow(const QStringList& values);
    // The run's column widths: 300 twips the fixed column, 550 SAGE, 700 the others, 800 TF.
    void SetColumnWidths();
    // Enables "Graph M.A.I.", "Graph Cumulative M.A.I." and "Graph Cumulative Volume".
    void EnableRunGraphButtons();
    // Selects the whole table, copies it and collapses the selection to the SAGE key cell.
    void SelectAllAndCopy();

    // The table as the single-run reports read it.
    SingleRunResults Results() const;

    // Menu handlers.
    void Copy_Mnu_Click();
    void Select_All_Mnu_Click();
    void Save_Mnu_Click();
    void Close_Window_Mnu_Click();
    void Close_Program_Mnu_Click();
    void Definitions_Mnu_Click();

    // Graphs of the table, drawn in the chart window. GraphCustom draws the XY graph of a column
    // list (X key first); `title` is the Y-axis title, worked out and written back when "".
    void GraphCustom(const std::string& cols, std::string& title);
    // Redraw the graph the chart window shows as lines or as bars (its Line and Bar buttons).
    void LineGraph();
    void BarGraph();
    // The X and Y columns and Y maximum of the last graph.
    const GraphState& Graph() const { return graph_; }

    // Graph buttons.
    void btnGrphCust_Click();
    void btnGrphCol_Click();
    void graphMai_Click();
    void grphBa_Click();
    void grphCumMai_Click();
    void grphCumVol_Click();
    void grphDiameter_Click();
    void grphFrequency_Click();
    void grphHeight_Click();
    void grphVolume_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Beside the main window, so that the steps stay in sight, and low on the screen, so that a
    // chart leaves the graph buttons free.
    void PlaceBesideMainWindow();
    bool placed_ = false;
    void BuildMenus();
    void BuildControls();
    // The table's texts as a graph reads them.
    GraphGrid TableSnapshot() const;
    // Runs `draw` on the chart window's chart, over the table as it is now (fromTable) or over
    // the table of the graph shown, then moves the grid's current cell, shows the message and
    // shows the chart as the outcome says.
    void DrawGraph(const std::function<GraphOutcome(GraphContext&)>& draw, bool fromTable);
    void DrawStandard(StandardGraph which);

    QString ytbhValue_;
    Units runUnitSystem_ = Units::Metric;
    std::string runSpecies_;
    GraphState graph_;
    // The table and run the shown graph was drawn from: Line and Bar redraw that graph, also
    // after a later run has replaced the table.
    GraphGrid graphGrid_;
    GraphRun graphRun_;
    QString paramLine_;
    // The save dialog's last file name and filter, kept while the window lives.
    QString lastSaveName_;
    int lastSaveFilter_ = 0;
};

// The program's results window, created when first asked for and kept for the program's life
// (Close and its close box hide it).
Output& ResultsWindow();

// The text with the leading and trailing blanks removed.
QString TrimBlanks(const QString& text);

}  // namespace kvr
