#pragma once

// `UpdateTreatmentOptions`, the treatment pre-run: runs the model hidden on the current
// definition when treatment 1 has a usable time, reads the stand at the treatment times and
// opens exactly the treatment inputs that are possible. The window's controls are reached
// through TreatmentStepsHost, the model through ModelRunner.

#include <array>
#include <functional>
#include <optional>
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

// The treatment boxes that the pre-run opens and closes.
enum class TreatmentBox { Reduction1, Spacing, Age2, Reduction2 };  // BA1, Spacing, Age2, BA2
inline constexpr std::array<TreatmentBox, 4> kTreatmentBoxes = {
    TreatmentBox::Reduction1, TreatmentBox::Spacing, TreatmentBox::Age2, TreatmentBox::Reduction2};

// The values that the pre-run emptied because their treatment was not possible at the time
// then given, one per box. While step 7 is edited, a half-typed time (the "3" on the way from
// 30 to 35) or a reduction not typed yet may close a box for a moment; its value comes back
// once the box opens again. The window forgets them when the stand is replaced and when a
// switch of units or model type empties the boxes on purpose.
class EmptiedTreatmentValues {
public:
    // An empty text leaves what is remembered as it is: a box emptied twice keeps its value;
    // so does a text that `refused` (RefuseWhen) turns down.
    void Remember(TreatmentBox box, const std::string& text);
    void RefuseWhen(std::function<bool(TreatmentBox, const std::string&)> refused) { refused_ = std::move(refused); }
    std::optional<std::string> Remembered(TreatmentBox box) const;
    void Forget(TreatmentBox box);
    void ForgetAll();

private:
    std::array<std::optional<std::string>, kTreatmentBoxes.size()> values_;
    std::function<bool(TreatmentBox, const std::string&)> refused_;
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

    // The text of a treatment box, and whether the box is open (enabled of itself).
    virtual std::string TreatmentText(TreatmentBox box) const = 0;
    virtual bool TreatmentBoxOpen(TreatmentBox box) const = 0;
    // Puts a remembered value back; the box's change handling runs as for any text set in
    // code, so a pre-run may run before the call returns.
    virtual void PutBackTreatmentText(TreatmentBox box, const std::string& text) = 0;
};

class TreatmentPreRun {
public:
    // The values it empties are remembered in `emptied` (TreatmentEditing's), or in its own.
    TreatmentPreRun(TreatmentStepsHost& host, ModelRunner& runner, ModelRunScheduler& scheduler,
                    EmptiedTreatmentValues* emptied = nullptr)
        : host_(host), runner_(runner), scheduler_(scheduler), emptied_(emptied ? *emptied : ownEmptied_) {}

    // `UpdateTreatmentOptions`. While a model runs it only keeps one pre-run for later
    // (ModelRunScheduler). A box it has to close keeps its value in Emptied(); a box that it
    // opens empty gets its remembered value back. When the step-7 times or the stand change
    // while its model runs, the table is for values no longer shown: nothing is set from it,
    // and one pre-run is kept for the values as they are.
    void UpdateTreatmentOptions();

    EmptiedTreatmentValues& Emptied() { return emptied_; }
    // A call is in progress (waiting for its model, say).
    bool InProgress() const { return depth_ > 0; }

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
    void Remember(TreatmentBox box) { emptied_.Remember(box, host_.TreatmentText(box)); }
    // Each box that is open and empty gets its remembered value back. Putting one back runs
    // a nested pre-run, which may open further boxes; only the outermost call puts back, so
    // that no call goes on closing boxes after a nested one has filled them.
    void PutBackRemembered();

    TreatmentStepsHost& host_;
    ModelRunner& runner_;
    ModelRunScheduler& scheduler_;
    bool modelFailed_ = false;
    bool judged_ = false;
    bool failureShown_ = false;
    std::string failureMessage_;
    // The stand and message of the last failure shown; empty after a successful model run.
    std::string shownFailure_;
    EmptiedTreatmentValues ownEmptied_;
    EmptiedTreatmentValues& emptied_;
    int depth_ = 0;  // calls in progress, nested ones included
};

}  // namespace kvr
