#pragma once

// `UpdateTreatmentOptions`, the treatment pre-run: runs the model hidden on the current
// definition when treatment 1 has a usable time, reads the stand at the treatment times and
// opens exactly the treatment inputs that are possible. The window's controls are reached
// through TreatmentStepsHost, the model through ModelRunner.

#include <string>

#include "model_run_scheduler.h"
#include "model_runner.h"
#include "run_definition.h"

namespace kvr {

struct TreatmentTimingInputs {
    bool byAgeSelected = false;  // Step7_T1Age
    bool byDbhSelected = false;  // Step7_T1DBH
    std::string age1Text;
    std::string dbh1Text;
    bool age2Enabled = false;
    std::string age2Text;
};

// What the pre-run reads and sets in the main window. Each Set... call is one numbered
// action of the pre-run; emptying a box that held text runs that box's change handling,
// which may call UpdateTreatmentOptions again before the call returns.
class TreatmentStepsHost {
public:
    virtual ~TreatmentStepsHost() = default;

    virtual bool AdvancedMode() const = 0;
    // Advanced mode: BA1, Spacing, Age2 and BA2 visible and enabled, their eight labels
    // enabled, the Treatment2 frame shown.
    virtual void OpenAllTreatmentInputs() = 0;

    // RefreshStep6, ErrFlag cleared, ValidateStep6: true when step 6 passed.
    virtual bool RefreshAndValidateStep6() = 0;
    virtual void GetStep6() = 0;
    // ValidateSteps(6): true when the stand that the pre-run projects passes steps 1 to 6.
    virtual bool ValidateStand() = 0;
    virtual TreatmentTimingInputs TimingInputs() const = 0;
    virtual const RunDefinition& Definition() const = 0;
    virtual std::optional<Units> UnitSystem() const = 0;

    virtual void SetStemsText(const std::string& text) = 0;  // tf_textbox
    // Open: visible, enabled, labels enabled. Closed: text emptied, hidden, disabled, labels
    // disabled.
    virtual void SetCommercialOpen(bool open) = 0;     // BA1
    virtual void SetPrecommercialOpen(bool open) = 0;  // Spacing
    // ErrFlag cleared, ValidateStep7 with mode 1: true when treatment 1 passed.
    virtual bool ValidateTreatment1() = 0;
    // Closed also empties the texts of Age2 and BA2 and the two treatment-2 summaries.
    virtual void SetTreatment2AgeOpen(bool open) = 0;        // Age2
    virtual void SetTreatment2ReductionOpen(bool open) = 0;  // BA2
    virtual void SetTreatmentsChecked(bool checked) = 0;

    // A model run or its output failed: tell the user.
    virtual void ReportModelFailure(const std::string& message) = 0;
};

class TreatmentPreRun {
public:
    TreatmentPreRun(TreatmentStepsHost& host, ModelRunner& runner, ModelRunScheduler& scheduler)
        : host_(host), runner_(runner), scheduler_(scheduler) {}

    // `UpdateTreatmentOptions`. While a model runs it only keeps one pre-run for later
    // (ModelRunScheduler); the treatment-box lock stays until that one has run.
    void UpdateTreatmentOptions();

    // The last call's model run or its table failed.
    bool ModelFailed() const { return modelFailed_; }
    // The last call set the treatment inputs for the stand as it stood: not when it stopped
    // at a stand that the steps refuse, at a failed model run or for a model run in progress.
    bool Judged() const { return judged_; }
    // What the user is told about that failure, and whether the call showed it. A failure
    // that repeats the last one shown for the same stand is not shown again: the hidden run
    // starts at every treatment keystroke, and a message box per key would make typing
    // impossible. A successful model run, another stand (steps 1 to 6) or another failure
    // shows it again; the Run button shows a failure the pre-run kept quiet.
    const std::string& FailureMessage() const { return failureMessage_; }
    bool FailureShown() const { return failureShown_; }

private:
    void Fail(const std::string& message, const std::string& standKey);

    TreatmentStepsHost& host_;
    ModelRunner& runner_;
    ModelRunScheduler& scheduler_;
    bool modelFailed_ = false;
    bool judged_ = false;
    bool failureShown_ = false;
    std::string failureMessage_;
    // The stand and message of the last failure shown; empty after a successful model run.
    std::string shownFailure_;
};

}  // namespace kvr
