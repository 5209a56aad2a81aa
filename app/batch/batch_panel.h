#pragma once

// The batch panel: the frame "Batch Run" of the main window, at the place of the single-run
// frame. It holds the batch sequence file and the report path, the sequence list with its
// editing buttons and the plot-label editor, the three progress bars and Start and Cancel,
// and the batch state they work on. The file format, the list text and the button rules are
// plain functions (batch_file.h, sequence_list_text.h, batch_paths.h); this class reads the
// controls, calls them and sets the controls.
//
// The panel reaches the main window only through BatchPanelHost; the batch run itself is the
// `RunBatch` hook, which the batch runner sets.

#include <QGroupBox>

#include <functional>
#include <string>
#include <vector>

#include "batch_state.h"
#include "controls.h"
#include "plot_record.h"

class QLabel;
class QProgressBar;

namespace kvr {

class BatchPanel;

// Whether a report path holds a line break or another control character, which the batch
// file cannot keep on the line of its report path.
bool ReportPathHoldsControl(const QString& path);

// What the batch panel needs of the main window.
class BatchPanelHost {
public:
    virtual ~BatchPanelHost() = default;
    // Shows the batch panel in place of the single-run frame, or the other way round.
    virtual void ShowBatchPanel() = 0;
    virtual void ShowSingleRunPanel() = 0;
    // The stand in the seven steps as a sequence: "S" when step 1 shows the model type
    // Softwood, "H" otherwise, and the plot record of the current definition.
    virtual std::string StandWoodType() = 0;
    virtual PlotRecord StandRecord() = 0;
    // Moves the selected sequence into the steps (Edit Selected Sequence, a double click on
    // the list), and the start of append mode (Create Sequence To Append, the INSERT key).
    virtual void EditSelectedSequence() = 0;
    virtual void CreateSequenceToAppend() = 0;
    // The File and Mode menus, locked while a batch runs.
    virtual void SetMenusEnabled(bool enabled) = 0;
    // Advanced mode is on: the steps check nothing, and a batch run checks no stand either.
    virtual bool AdvancedMode() { return false; }
    // Before the list is loaded again from a file: offers its unsaved changes for saving.
    // False when the list is to stay as it is.
    virtual bool BatchListMayBeReplaced() { return true; }
};

class BatchPanel : public QGroupBox {
    Q_OBJECT
public:
    BatchPanel(BatchPanelHost& host, QWidget* parent);

    // The batch run: set by the batch runner. Start calls it after its two checks, and a
    // loaded file that sets autorun calls it as the last step of the load.
    std::function<void(BatchPanel& panel)> RunBatch;
    // Set by the batch runner while a run waits for a model run in progress to end: Cancel
    // then gives up the waiting run instead of leaving the batch panel.
    std::function<void()> CancelWaitingRun;

    BatchState state;
    bool AdvancedMode() const { return host_.AdvancedMode(); }

    // ---- Batch sequence file ----
    void NewBatch();
    void LoadBatchFile(const QString& path);
    // False (with the message shown, the old file and BatchModified kept) when not written.
    bool SaveBatchFile(const QString& path);
    void AppendRunToBatchFile(const QString& path);

    // File > New in batch mode: an empty panel, then NewBatch.
    void NewBatchFile();
    // The path File > Save writes to: the file last loaded or saved, else the batch file box.
    // Empty when the file in the box could not be read: Save then asks for a name, so that
    // the file is not overwritten with an empty list.
    QString SavePathWithoutAsking() const;
    QString InputPath() const;
    bool StartEnabled() const;
    bool Gridlines() const;
    // The list entry at `position` shows its stored sequence again, after the line changed.
    void ShowSequenceText(int position);

    // ---- Buttons and handlers ----
    void UpdateBatchButtons();
    // Locks (false) or unlocks the file and start controls and the main window's File and
    // Mode menus around a batch run.
    void SetBatchControlsEnabled(bool enabled);

    void batchFileBtn_Click();
    void newBatBtn_Click();
    void editBatBtn_Click();
    void outFileBtn_Click();
    void viewBatBtn_Click();
    void batchHTML_Click();
    void Batch_Seq_Click();
    void Batch_Seq_DblClick();
    void Batch_Seq_KeyDown(int key);  // a Qt::Key
    void Copy_Seq_Btn_Click();
    void Del_Seq_Btn_Click();
    void PlotNum_btn_Click();
    void ok_btn_Click();
    void can_btn_Click();
    void StartBtn_Bat_Click();
    void Cancel_Btn_Bat_Click();
    // File > Append To Batch.
    void AppendToBatch_Mnu_Click();

    // ---- Controls ----
    QGroupBox* Batch_FilePath = nullptr;
    TextBox* batch_in = nullptr;
    CommandButton* batchFileBtn = nullptr;
    CommandButton* newBatBtn = nullptr;
    CommandButton* editBatBtn = nullptr;
    QGroupBox* Batch_OutputPath = nullptr;
    TextBox* batch_out = nullptr;
    CommandButton* outFileBtn = nullptr;
    CommandButton* viewBatBtn = nullptr;
    CheckBox* batchHTML = nullptr;
    CheckBox* chkBorder = nullptr;
    QGroupBox* Batch_Sequence = nullptr;
    QLabel* Label1 = nullptr;
    ListBox* Batch_Seq = nullptr;
    CommandButton* Copy_Seq_Btn = nullptr;
    CommandButton* Append_Make_Btn = nullptr;
    CommandButton* editSeqBtn = nullptr;
    CommandButton* Del_Seq_Btn = nullptr;
    CommandButton* PlotNum_btn = nullptr;
    QLabel* Label9 = nullptr;
    TextBox* plotn = nullptr;
    CommandButton* ok_btn = nullptr;
    CommandButton* can_btn = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* Progress = nullptr;
    QProgressBar* SwdProg = nullptr;
    QProgressBar* HwdProg = nullptr;
    QProgressBar* TotalProg = nullptr;
    CommandButton* Cancel_Btn_Bat = nullptr;
    CommandButton* StartBtn_Bat = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void SetSequenceButtonsEnabled(bool enabled);
    void ShowPlotLabelEditor(bool shown);
    void ResetProgress();
    void Tell(const QString& text, const QString& title = {});
    // After the batch file was edited: true when the list is to stay as it is, not loaded again.
    bool KeepListChangedDuringEdit(const std::vector<std::string>& before);

    BatchPanelHost& host_;
    QString dialogFileName_;  // the batch file dialogs offer the last name chosen
    // The file in the batch file box could not be read.
    bool loadFailed_ = false;
};

}  // namespace kvr
