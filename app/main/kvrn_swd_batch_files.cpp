// The main window's side of the batch panel: the host the panel talks to, the file commands
// that delegate to it in batch mode, and the Mode menu that switches between the two frames.

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "kvrn_swd.h"
#include "main_window_run.h"
#include "model_run.h"
#include "run_definition.h"
#include "run_record.h"
#include "sequence_line.h"

namespace kvr {

// A friend of the window: it works through the window's steps and menus.
class MainWindowBatchHost : public BatchPanelHost {
public:
    explicit MainWindowBatchHost(KvrnSwd& w) : w_(w) {}

    void ShowBatchPanel() override {
        // A batch file loaded while a sequence was edited ends the edit.
        w_.EndSequenceEdit();
        w_.Batch->show();
        w_.Kvrn->hide();
    }
    void ShowSingleRunPanel() override {
        w_.Batch->hide();
        w_.Kvrn->show();
    }
    std::string StandWoodType() override {
        return std::string(WoodTypeOf(ModelKindOf(w_.Step1_Type->text().toStdString())));
    }
    PlotRecord StandRecord() override { return BuildRunRecord(w_.Run_Definition, w_.UnitSystem); }
    void EditSelectedSequence() override { w_.editSeqBtn_Click(); }
    void CreateSequenceToAppend() override { w_.Append_Make_Btn_Click(); }
    void SetMenusEnabled(bool enabled) override {
        w_.File_Mnu->menuAction()->setEnabled(enabled);
        w_.Run_Mnu->menuAction()->setEnabled(enabled);
    }
    bool AdvancedMode() override { return w_.AdvancedMode(); }
    bool BatchListMayBeReplaced() override { return w_.MayReplaceDocument(true); }

private:
    KvrnSwd& w_;
};

std::unique_ptr<BatchPanelHost> MakeBatchPanelHost(KvrnSwd& window) {
    return std::make_unique<MainWindowBatchHost>(window);
}

void KvrnSwd::LoadBatchFile(const QString& path) { Batch->LoadBatchFile(path); }

bool KvrnSwd::SaveBatchFile(const QString& path) { return Batch->SaveBatchFile(path); }

void KvrnSwd::NewBatchFile() { Batch->NewBatchFile(); }

bool KvrnSwd::BatchStartEnabled() const { return Batch->StartEnabled(); }

QString KvrnSwd::BatchInputPath() const { return Batch->InputPath(); }

void KvrnSwd::AppendToBatch_Mnu_Click() {
    // The check needs the pre-run of the stand as it stands now: wait for a model that runs.
    if (!MainWindowRun::Of(*this).Editing().ReadyFor(WaitingCommand::AppendToBatch,
                                                      TreatmentEditing::Need::NoModelRun)) {
        return;
    }
    // A stand joins a batch file only as Run would run it.
    if (CheckStandAsRunDoes()) Batch->AppendToBatch_Mnu_Click();
}

void KvrnSwd::Batch_Mnu_Click() {
    EndSequenceEdit();
    Batch_Mnu->setChecked(true);
    Single_Mnu->setChecked(false);
    Batch->show();
    Kvrn->hide();
}

void KvrnSwd::Single_Mnu_Click() {
    Batch_Mnu->setChecked(false);
    Single_Mnu->setChecked(true);
    const bool panelShown = !Batch->isHidden();
    if (panelShown && Batch->Batch_Seq->listIndex() >= 0) {
        // The steps take a copy of the selected sequence for an ordinary single run.
        MoveSelectedSequenceIntoSteps(SequenceMove::CopyForSingleRun);
    } else if (panelShown && Batch->Batch_Seq->count() == 0) {
        Batch->hide();
        Kvrn->show();
        ResetRunDefinition();
    } else if (!panelShown) {
        EndSequenceEdit();
    }
    Batch->hide();
    Kvrn->show();
}

}  // namespace kvr
