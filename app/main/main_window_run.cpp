/*
 * Connects the main window to the host interfaces that the treatment pre-run, the single run and
 * treatment editing call, and owns those objects through one MainWindowRun that hangs off the
 * window. WindowSteps reads and writes the step-6 and step-7 controls through the window's own
 * Refresh, Validate and Get methods. ServiceRunner turns a run call into a ModelRunService
 * request, and OutputWindow passes a finished run to the results window. EditingHost lets the
 * editing logic drive the pause timer, the pre-run and the commands kept while a model runs. The
 * KvrnSwd members at the end reach all of this through Of.
 */
#include "main_window_run.h"

#include <QGroupBox>
#include <QLabel>
#include <QTimer>

#include "exchange_files.h"
#include "kvrn_swd.h"
#include "model_run.h"
#include "results_window.h"
#include "run_record.h"
#include "step_collection.h"
#include "services.h"

namespace kvr {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }
std::string Text(const QString& text) { return text.toStdString(); }

// A control's own enabled setting, whatever its frame's.
bool OwnEnabled(const QWidget* control) { return !control->testAttribute(Qt::WA_Disabled); }

// Hiding and disabling go together. OwnEnabled reads the box's own WA_Disabled setting, so a box
// opened here counts as open even while an enclosing frame is disabled.
void Open(QWidget* box, bool open) {
    box->setVisible(open);
    box->setEnabled(open);
}

}  // namespace

// Serves both the pre-run and the single run. Validity is read back from the window's
// Validation.ErrFlag, which the window's Validate methods set.
class MainWindowRun::WindowSteps : public TreatmentStepsHost, public RunStepsHost {
public:
    explicit WindowSteps(KvrnSwd& w) : w_(w) {}

    bool AdvancedMode() const override { return w_.AdvancedMode(); }

    void OpenAllTreatmentInputs() override {
        for (QWidget* box : {static_cast<QWidget*>(w_.BA1), static_cast<QWidget*>(w_.Spacing),
                             static_cast<QWidget*>(w_.Age2), static_cast<QWidget*>(w_.BA2)}) {
            Open(box, true);
        }
        for (QLabel* label : {w_.Step7_BA1, w_.BA1_lbl, w_.Step7_Spac, w_.Spac1_lbl, w_.Step7_Age2,
                              w_.Age2_lbl, w_.Step7_BA2, w_.BA2_lbl}) {
            label->setEnabled(true);
        }
        w_.Treatment2->show();
    }

    // The flag is cleared before ValidateStep6, so the result reflects this check and not an error
    // left from an earlier one.
    bool RefreshAndValidateStep6() override {
        w_.RefreshStep6();
        w_.Validation.ErrFlag = false;
        w_.ValidateStep6();
        return !w_.Validation.ErrFlag;
    }
    void GetStep6() override { w_.GetStep6(); }
    bool ValidateStand() override {
        w_.ValidateSteps(6);
        return !w_.Validation.ErrFlag;
    }

    // Copies the step-7 timing into plain values so the pre-run logic reads no widgets.
    // age2Enabled follows the box's own setting, which is the one SetTreatment2AgeOpen changes.
    TreatmentTimingInputs TimingInputs() const override {
        TreatmentTimingInputs t;
        t.byAgeSelected = w_.Step7_T1Age->value();
        t.byDbhSelected = w_.Step7_T1DBH->value();
        t.age1Text = Text(w_.Age1->text());
        t.dbh1Text = Text(w_.DBH1->text());
        t.age2Enabled = OwnEnabled(w_.Age2);
        t.age2Text = Text(w_.Age2->text());
        return t;
    }
    const RunDefinition& Definition() const override { return w_.Run_Definition; }
    std::optional<Units> UnitSystem() const override { return w_.UnitSystem; }

    void SetStemsText(const std::string& text) override { w_.tf_textbox->setText(Text(text)); }

    // Closing empties the box before hiding it, so no stale reduction stays in a box the user can
    // no longer see.
    void SetCommercialOpen(bool open) override {
        if (!open) w_.BA1->setText(QString());
        Open(w_.BA1, open);
        w_.Step7_BA1->setEnabled(open);
        w_.BA1_lbl->setEnabled(open);
    }
    void SetPrecommercialOpen(bool open) override {
        if (!open) w_.Spacing->setText(QString());
        Open(w_.Spacing, open);
        w_.Step7_Spac->setEnabled(open);
        w_.Spac1_lbl->setEnabled(open);
    }
    // True when treatment 1 passes step 7, and also when it fails but the reduction or the spacing
    // is out of range. For example, an out-of-range reduction fails ValidateStep7, but
    // TreatmentRangeProblem returns a non-empty message, so this returns true. False only for an
    // error that neither range check explains.
    bool ValidateTreatment1() override {
        w_.Validation.ErrFlag = false;
        w_.ValidateStep7(1);
        if (!w_.Validation.ErrFlag) return true;
        // A reduction or spacing outside the steps' range is not judged: treatment 2 stays as
        // it is, and the step-7 check names the range at Run, Save or Append.
        const bool softwood = w_.Run_Definition.ModelType == ModelKind::Softwood;
        const bool metric = w_.UnitSystem == Units::Metric;
        return !TreatmentRangeProblem(EditedBox::Reduction1, Text(w_.BA1->text()), softwood, metric).empty() ||
               !TreatmentRangeProblem(EditedBox::Spacing, Text(w_.Spacing->text()), softwood, metric).empty();
    }
    // Opening enables only the age box and its labels; the second reduction box opens separately
    // through SetTreatment2ReductionOpen. Closing empties both boxes and the two step labels, then
    // hides all four controls and disables their labels.
    void SetTreatment2AgeOpen(bool open) override {
        if (open) {
            Open(w_.Age2, true);
            w_.Step7_Age2->setEnabled(true);
            w_.Age2_lbl->setEnabled(true);
            return;
        }
        w_.Age2->setText(QString());
        w_.BA2->setText(QString());
        w_.Step7_Age2->setText(QString());
        w_.Step7_BA2->setText(QString());
        Open(w_.Age2, false);
        Open(w_.BA2, false);
        for (QLabel* label : {w_.Step7_Age2, w_.Step7_BA2, w_.BA2_lbl, w_.Age2_lbl}) {
            label->setEnabled(false);
        }
    }
    void SetTreatment2ReductionOpen(bool open) override {
        Open(w_.BA2, open);
        w_.Step7_BA2->setEnabled(open);
        w_.BA2_lbl->setEnabled(open);
    }
    // Checked treatments also bring the window's buttons in line with the stand.
    void SetTreatmentsChecked(bool checked) override {
        MainWindowRun::Of(w_).Editing().SetTreatmentsChecked(checked);
        if (checked) w_.ButtonsFollowStand();
    }

    void ReportModelFailure(const std::string& message) override {
        ShowMessage(&w_, {Text(message), QString(), MessageIcon::Exclamation, MessageButtons::Ok});
    }

    std::string TreatmentText(TreatmentBox box) const override { return Text(Box(box)->text()); }
    bool TreatmentBoxOpen(TreatmentBox box) const override { return OwnEnabled(Box(box)); }
    void PutBackTreatmentText(TreatmentBox box, const std::string& text) override {
        Box(box)->setText(Text(text));
    }

    void RefreshStep7() override { w_.RefreshStep7(); }
    void ClearErrFlag() override { w_.Validation.ErrFlag = false; }
    bool ValidateSteps() override {
        w_.ValidateSteps(7);
        return !w_.Validation.ErrFlag;
    }
    void ShowInputError() override {
        w_.ShowErrorStep();
        ShowMessage(&w_, {Text(w_.Validation.ErrMsg), QStringLiteral("Input Error"),
                          MessageIcon::Exclamation, MessageButtons::Ok});
    }
    // Works on copies of the definition and the unit system, so building the record leaves the
    // window's Run_Definition and UnitSystem untouched.
    PlotRecord CollectedRecord() const override {
        RunDefinition definition = w_.Run_Definition;
        std::optional<Units> unitSystem = w_.UnitSystem;
        GetStep7(w_.CurrentInputs(), definition, unitSystem);
        return BuildRunRecord(definition, unitSystem);
    }
    void ShowRecordError(const std::string& message) override {
        ShowMessage(&w_, {Text(message), QStringLiteral("Input Error"), MessageIcon::Exclamation, MessageButtons::Ok});
    }
    void EnableAllStepsAndCollect() override {
        w_.EnableSteps(8);
        w_.GetStep7();
    }
    bool ApplyMode() const override { return w_.ApplyMode(); }
    void ApplyToBatch() override { ApplyEditedSequence(w_); }
    std::string SpeciesSummary() const override { return Text(w_.Step3_Spec->text()); }
    bool MetricOptionOn() const override { return w_.choose_Metric->value(); }

private:
    // Maps each TreatmentBox value to its text box. A value outside the four enumerators falls
    // through to the second reduction box.
    TextBox* Box(TreatmentBox box) const {
        switch (box) {
            case TreatmentBox::Reduction1: return w_.BA1;
            case TreatmentBox::Spacing: return w_.Spacing;
            case TreatmentBox::Age2: return w_.Age2;
            case TreatmentBox::Reduction2: return w_.BA2;
        }
        return w_.BA2;
    }

    KvrnSwd& w_;
};

// Adapts ModelRunService to the ModelRunner interface that the pre-run and the single run use.
class MainWindowRun::ServiceRunner : public ModelRunner {
public:
    explicit ServiceRunner(ModelRunService& service) : service_(service) {}

    bool Running() const override { return service_.MustWait(); }

    // Every single run uses the same fixed input and output exchange file names. busy is set apart
    // from ok, so a caller can tell a run the service refused as busy from one that failed.
    ModelRunOutcome RunSingle(std::string_view modelName, std::string_view inputLine,
                              bool hidden) override {
        ModelRunRequest request;
        request.modelName = std::string(modelName);
        request.inputFileName = std::string(kSingleInputName);
        request.outputFileName = std::string(kSingleOutputName);
        request.inputText = std::string(inputLine);
        request.mode = hidden ? WindowMode::Hidden : WindowMode::Normal;
        ModelRunResult result = service_.Run(request);
        ModelRunOutcome outcome;
        outcome.ok = result.completed();
        outcome.busy = result.status == ModelRunStatus::Busy;
        outcome.output = std::move(result.output);
        outcome.console = std::move(result.console);
        outcome.failureMessage = Text(result.message);
        return outcome;
    }

private:
    ModelRunService& service_;
};

// Unpacks a SingleRunDisplay into the argument list of the results window's ShowSingleRun.
class MainWindowRun::OutputWindow : public ResultsDisplay {
public:
    void ShowSingleRun(const SingleRunDisplay& run) override {
        ResultsWindow().ShowSingleRun(run.title, run.ytbhLabel, run.ytbhValue, run.paramLine,
                                      run.rows, run.unitSystem, run.species);
    }
};

// Lets TreatmentEditing call back into MainWindowRun: the shared pause timer, the busy state, the
// pre-run and the window handlers for commands that waited.
class MainWindowRun::EditingHost : public TreatmentEditingHost {
public:
    explicit EditingHost(MainWindowRun& run) : run_(run) {}

    void StartPause(int ms) override { run_.pause_->start(ms); }
    void StopPause() override { run_.pause_->stop(); }
    bool ModelRunning() const override { return run_.ModelBusy(); }
    bool PreRunUnderway() const override { return run_.preRun_->InProgress(); }
    void RunPreRun() override { run_.RunPreRunNow(); }
    void RunDueWork() override { run_.run_->RunDueWork(); }
    // Replays a kept command by calling the same window handler that its menu item or button
    // calls.
    void Carry(WaitingCommand command) override {
        KvrnSwd& w = run_.window_;
        switch (command) {
            case WaitingCommand::Save: w.Save_Mnu_Click(); break;
            case WaitingCommand::SaveAs: w.SaveAs_Mnu_Click(); break;
            case WaitingCommand::AppendToBatch: w.AppendToBatch_Mnu_Click(); break;
            case WaitingCommand::AppendButton: w.Append_Btn_Click(); break;
        }
    }
    std::string RangeProblem(EditedBox box, const std::string& text) const override {
        // The steps judge a value with the model type and units as last collected.
        const KvrnSwd& w = run_.window_;
        return TreatmentRangeProblem(box, text, w.Run_Definition.ModelType == ModelKind::Softwood,
                                     w.UnitSystem == Units::Metric);
    }

private:
    MainWindowRun& run_;
};

// Looks only among the window's direct children, with any object name. If none is found, it
// creates one parented to the window, so later calls find that same instance and Qt deletes it
// with the window.
MainWindowRun& MainWindowRun::Of(KvrnSwd& window) {
    auto* run = window.findChild<MainWindowRun*>(QString(), Qt::FindDirectChildrenOnly);
    return run ? *run : *new MainWindowRun(window);
}

// Members initialise in header declaration order, which this list follows. editing_ must exist
// before preRun_ and run_, which take its Scheduler and Emptied; reordering the header members
// would hand them a null editing_.
MainWindowRun::MainWindowRun(KvrnSwd& window)
    : QObject(&window),
      window_(window),
      service_(std::make_unique<ModelRunService>()),
      runner_(std::make_unique<ServiceRunner>(*service_)),
      steps_(std::make_unique<WindowSteps>(window)),
      output_(std::make_unique<OutputWindow>()),
      pause_(new QTimer(this)),
      editingHost_(std::make_unique<EditingHost>(*this)),
      editing_(std::make_unique<TreatmentEditing>(*editingHost_)),
      preRun_(std::make_unique<TreatmentPreRun>(*steps_, *runner_, editing_->Scheduler(), &editing_->Emptied())),
      run_(std::make_unique<SingleRun>(*steps_, *preRun_, *runner_, editing_->Scheduler(), *output_)) {
    // Single shot: each StartPause gives exactly one PauseEnded after the given milliseconds.
    // Calling start again while the timer runs restarts the countdown.
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, [this] { editing_->PauseEnded(); });
    // Requests kept during a model run are carried out when the model-run gate says it is
    // idle again.
    connect(&ModelRunGate::Instance(), &ModelRunGate::idle, this, [this] { editing_->ModelEnded(); });
}

MainWindowRun::~MainWindowRun() = default;

// Replaces the service, then rebuilds everything that holds a reference to it or to the runner, in
// constructor order. steps_, output_ and editing_ are kept as they are.
void MainWindowRun::SetProgramFolder(const QString& folder) {
    service_ = std::make_unique<ModelRunService>(folder);
    runner_ = std::make_unique<ServiceRunner>(*service_);
    preRun_ = std::make_unique<TreatmentPreRun>(*steps_, *runner_, editing_->Scheduler(), &editing_->Emptied());
    run_ = std::make_unique<SingleRun>(*steps_, *preRun_, *runner_, editing_->Scheduler(), *output_);
}

void MainWindowRun::UpdateTreatmentOptions() {
    // This pre-run reads every box as it is now.
    editing_->PreRunStarts();
    RunPreRunNow();
}

void MainWindowRun::RunPreRunNow() {
    // During the reset the pre-run ends as at an incomplete step 6 (advanced mode still opens
    // every treatment input); the treatments count as checked, as there.
    if (window_.resetting_ > 0 && !window_.AdvancedMode()) {
        editing_->SetTreatmentsChecked(true);
        return;
    }
    preRun_->UpdateTreatmentOptions();
}

void MainWindowRun::RunClick() { run_->RunClick(); }

// Asks the current service, so after SetProgramFolder this reflects the service for the new
// folder.
bool MainWindowRun::ModelBusy() const { return service_->MustWait(); }

// Each KvrnSwd member here goes through Of, so whichever is called first creates the
// MainWindowRun.
void KvrnSwd::UpdateTreatmentOptions() { MainWindowRun::Of(*this).UpdateTreatmentOptions(); }

void KvrnSwd::ForgetEmptiedTreatments(std::span<const TreatmentBox> boxes) {
    MainWindowRun::Of(*this).Editing().Forget(boxes);
}

// Returns 7 in advanced mode or once a pre-run has judged the stand, otherwise 6. In basic mode
// before any judged pre-run, only 6 steps are checkable.
std::int16_t KvrnSwd::CheckableSteps() {
    return AdvancedMode() || MainWindowRun::Of(*this).PreRunJudged() ? 7 : 6;
}

void KvrnSwd::Run_Click() { MainWindowRun::Of(*this).RunClick(); }

}  // namespace kvr
