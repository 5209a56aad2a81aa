// The ways between the batch panel and the seven steps: append mode (a new stand defined in
// the steps and appended to the batch file) and the edit of a stored sequence, which fills
// the steps field by field and turns the Run button into Apply.

#include <QGroupBox>
#include <QLabel>

#include "kvrn_swd.h"
#include "latin1_text.h"
#include "main_window_run.h"
#include "model_run.h"
#include "number_text.h"
#include "sequence_check.h"
#include "sequence_edit.h"
#include "services.h"

namespace kvr {
namespace {

constexpr const char* kFormatErrorText =
    "Invalid input format.  Advanced users may wish to correct this by manually editing the batch file.";
constexpr const char* kSpeciesErrorText =
    "Invalid tree species input detected.  This may be the result of a corrupt or outdated batch file.  "
    "Please re-select species.";

}  // namespace

bool KvrnSwd::ApplyMode() const { return Run->text() == QStringLiteral("Apply"); }

void KvrnSwd::EndSequenceEdit() {
    EditedPosition = -1;
    Run->setText(QStringLiteral("Run"));
}

// ---- Append mode --------------------------------------------------------------------------

void KvrnSwd::Append_Make_Btn_Click() {
    Batch->hide();
    Kvrn->show();
    Run->hide();
    Append_Btn->show();
    Append_Btn->setEnabled(false);
    CancelAppend->show();
    ResetRunDefinition();
}

void KvrnSwd::Append_Btn_Click() {
    // The check needs the pre-run of the stand as it stands now: wait for a model that runs.
    if (!MainWindowRun::Of(*this).Editing().ReadyFor(WaitingCommand::AppendButton,
                                                      TreatmentEditing::Need::NoModelRun)) {
        return;
    }
    if (!CheckStandAsRunDoes()) return;
    EnableSteps(8);
    GetStep7();
    Batch->AppendRunToBatchFile(Batch->InputPath());
    Append_Btn->hide();
    CancelAppend->hide();
    Run->show();
}

bool KvrnSwd::CheckStandAsRunDoes() { return MainWindowRun::Of(*this).JudgeStand(/*modelNeeded=*/true); }

void KvrnSwd::CancelAppend_Click() {
    ResetRunDefinition();
    Batch->show();
    Kvrn->hide();
    Append_Btn->hide();
    CancelAppend->hide();
    Run->show();
    Batch->UpdateBatchButtons();
}

// ---- Edit of a sequence -------------------------------------------------------------------

// Sets the controls of the steps one after another, as the user would, so that each control's
// own handler refreshes its step and starts the treatment pre-runs the entries call for.
void KvrnSwd::editSeqBtn_Click() { MoveSelectedSequenceIntoSteps(SequenceMove::Edit); }

void KvrnSwd::MoveSelectedSequenceIntoSteps(SequenceMove move) {
    Batch->state.BatchModified = true;
    const int position = Batch->Batch_Seq->listIndex();
    if (position < 0) return;
    // The treatment values are decided on the pre-runs of the values before them, and no
    // pre-run can start while a model runs: the move waits until the model-run gate is idle,
    // and is then still what it was asked to be (a copy for Single Run stays a copy).
    if (MainWindowRun::Of(*this).ModelBusy()) {
        connect(&ModelRunGate::Instance(), &ModelRunGate::idle, this,
                [this, move] { MoveSelectedSequenceIntoSteps(move); }, Qt::SingleShotConnection);
        return;
    }
    FillStepsFromSequence(position);
    if (move == SequenceMove::CopyForSingleRun) EndSequenceEdit();
}

void KvrnSwd::FillStepsFromSequence(int position) {
    const std::size_t p = static_cast<std::size_t>(position);
    const std::optional<SequenceEdit> edit = ReadSequenceForEdit(Batch->state.Seqs[p]);
    auto formatError = [this] {
        EndSequenceEdit();
        ShowMessage(this, {QString::fromLatin1(kFormatErrorText), {}, MessageIcon::None, MessageButtons::Ok});
    };
    if (!edit) {
        // Nothing has changed yet: the steps keep their stand, the panel stays.
        formatError();
        return;
    }

    ResetRunDefinition();
    Batch->state.BatchModified = true;
    Run->setText(QStringLiteral("Apply"));
    EditedPosition = position;
    Batch->state.PlotNums[p] = edit->plot;

    // Step 1
    (edit->hardwood ? Choose_Hwd : Choose_Swd)->setValue(true);
    (edit->metric ? choose_Metric : choose_Imperial)->setValue(true);
    ApplyStep1();
    GetStep1();

    // Step 2
    if (edit->plantation) {
        chkPlant->setValue(true);
        spac1->setText(FromLatin1Text(edit->spacingX));
        spac2->setText(FromLatin1Text(edit->spacingY));
    } else {
        chkNat->setValue(true);
    }
    RefreshStep2();
    GetStep2();

    // Step 3
    const QString species = FromLatin1Text(Species(edit->speciesCode));
    const int speciesEntry = species.isEmpty() ? -1 : SpeciesEntryOf(species);
    Validation.ErrFlag = false;
    if (speciesEntry >= 0) {
        lstSpecies->setListIndex(speciesEntry);
        RefreshStep3();
        GetStep3();
    }

    // Step 4: the class list now holds the classes of the chosen species.
    if (edit->bySiteIndex) {
        choose_Site->setValue(true);
        Site->setText(FromLatin1Text(edit->siteIndex));
    } else {
        choose_Land->setValue(true);
        const int classEntry = LandCapEntryOf(edit->landCapClass);
        if (classEntry < 0) {
            // The steps hold part of the sequence: they start again, and the sequence stays.
            ResetRunDefinition();
            formatError();
            return;
        }
        Lcap->setListIndex(classEntry);
    }
    RefreshStep4();
    GetStep4();

    // Step 5
    Stocking_Index->setText(FromLatin1Text(edit->stocking));
    RefreshStep5();
    GetStep5();

    // Step 6
    if (edit->byRotationDBH) {
        Step6_opt2->setValue(true);
        txtRotDBH->setText(FromLatin1Text(edit->rotationDBH));
    } else {
        Step6_opt1->setValue(true);
        txtRotAge->setText(FromLatin1Text(edit->rotationAge));
    }
    RefreshStep6();
    GetStep6();

    // Step 7: each value only where the pre-run of the values before it allows it.
    if (edit->treatment1 == EditTreatmentTime::ByAge) {
        Step7_T1Age->setValue(true);
        Age1->setText(FromLatin1Text(edit->age1));
    } else if (edit->treatment1 == EditTreatmentTime::ByDBH) {
        Step7_T1DBH->setValue(true);
        DBH1->setText(FromLatin1Text(edit->dbh1));
    }
    UpdateTreatmentOptions();
    bool firstLeftOut = false;
    if (BA1->isEnabled()) {
        BA1->setText(FromLatin1Text(edit->reduction1));
    } else if (Spacing->isEnabled()) {
        Spacing->setText(FromLatin1Text(edit->spacing1));
    } else {
        firstLeftOut = edit->treatment1 != EditTreatmentTime::None;
        Age1->setText(QString());
        DBH1->setText(QString());
    }
    UpdateTreatmentOptions();
    bool secondLeftOut = edit->treatment2 && !Age2->isEnabled();
    if (edit->treatment2 && Age2->isEnabled()) Age2->setText(FromLatin1Text(edit->age2));
    // The reduction goes wherever the options now offer it (advanced mode always does), and a
    // second age whose thinning the pre-run refuses is taken out again.
    UpdateTreatmentOptions();
    if (BA2->isEnabled()) {
        BA2->setText(FromLatin1Text(edit->reduction2));
    } else {
        secondLeftOut = secondLeftOut || (edit->treatment2 && !Age2->text().isEmpty());
        Age2->setText(QString());
    }
    RefreshStep7();
    GetStep7();

    // A treatment the steps left out is named: the user keeps the stored sequence, or edits
    // it knowing that Apply saves it without that treatment.
    if (firstLeftOut || secondLeftOut) {
        const std::string question =
            DroppedTreatmentsQuestion(SequenceName(p, edit->plot), *edit, firstLeftOut, secondLeftOut);
        const MessageAnswer answer =
            ShowMessage(this, {FromLatin1Text(question), QStringLiteral("Batch Input Error"), MessageIcon::Exclamation,
                               MessageButtons::YesNo});
        if (answer != MessageAnswer::No) {
            // The steps start again; the sequence and the list's unsaved changes stay.
            ResetRunDefinition();
            EndSequenceEdit();
            Batch->state.BatchModified = true;
            return;
        }
    }

    StepReached = 7;
    EnableSteps(8);

    auto openSteps = [this] {
        ShowErrorStep();
        // In advanced mode the failed step is not opened: the steps are shown all the same.
        Batch->hide();
        Kvrn->show();
    };
    if (lstSpecies->listIndex() < 0) {
        ShowMessage(this, {QString::fromLatin1(kSpeciesErrorText), QStringLiteral("Batch Input Error"),
                           MessageIcon::Exclamation, MessageButtons::Ok});
        Validation.ErrStep = 3;
        Run->setEnabled(false);
        openSteps();
        return;
    }
    ValidateStep7(0);
    if (Validation.ErrFlag) {
        ShowMessage(this, {QString::fromStdString(Validation.ErrMsg), QStringLiteral("Batch Input Error"),
                           MessageIcon::Exclamation, MessageButtons::Ok});
        Run->setEnabled(false);
        openSteps();
        return;
    }
    Batch->hide();
    Kvrn->show();
    ShowStepPanel(1);
}

}  // namespace kvr
