#pragma once

// The editing of step 7 as one piece: what typing in the treatment boxes leaves to be judged,
// when the treatment pre-run judges it, and what waits for a model that runs.
//
// - A key typed into a treatment box that starts pre-runs (the two ages, the DBH, the
//   reduction and the spacing of treatment 1) is judged once typing pauses
//   (kTypingPauseMs): a half-typed value (the "3" on the way from 30 to 35) is never judged
//   at a typist's pace. A value set in code (a load, a reset, the pre-run's own emptying) is
//   judged at once. Every command that reads the treatment options (a step button, Run,
//   Save, Append, leaving the box) judges a pending value at once.
// - A reduction or spacing outside the steps' own range is never judged and never
//   remembered: it stays in its box, every box stays as it is, and the step-7 check names
//   the range when a command judges the stand.
// - A pre-run or a Run asked for while a model runs is kept, once, for when it has ended
//   (ModelRunScheduler); so is a command that needs the options of the values shown (Save,
//   Save As, Append To Batch): pressed twice meanwhile, it is carried out once.
// - The values a pre-run emptied because their treatment was not possible at the time then
//   given come back once their box opens again (EmptiedTreatmentValues); a new stand or a
//   switch of units or model type forgets them.
//
// The window forwards its events here and does what the host is asked; the class holds no
// widget and is tested without one.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model_run_scheduler.h"
#include "treatment_prerun.h"

namespace kvr {

// The step-7 boxes whose typed values the editing follows.
enum class EditedBox { Age1, Dbh1, Reduction1, Spacing, Age2, Reduction2 };

// The commands that need the treatment options of the values shown before they can go on.
enum class WaitingCommand { Save, SaveAs, AppendToBatch, AppendButton };

// The steps' message for a reduction or spacing outside their range, empty for a value they
// allow, for an empty box and for the times (which the pre-run and the step-7 check judge).
std::string TreatmentRangeProblem(EditedBox box, std::string_view text, bool softwood, bool metric);

class TreatmentEditingHost {
public:
    virtual ~TreatmentEditingHost() = default;

    // The window's single-shot pause timer: (re)started, stopped.
    virtual void StartPause(int ms) = 0;
    virtual void StopPause() = 0;
    // A model runs in this program or another program runs one in the folder.
    virtual bool ModelRunning() const = 0;
    // A pre-run waits for its model (the window's events go on meanwhile).
    virtual bool PreRunUnderway() const = 0;
    // The treatment pre-run on the values shown.
    virtual void RunPreRun() = 0;
    // What was kept while a model ran: a Run click, a pre-run (SingleRun::RunDueWork).
    virtual void RunDueWork() = 0;
    // A command kept while a model ran, carried out now.
    virtual void Carry(WaitingCommand command) = 0;
    // The steps' message for a value outside their range (a reduction, a spacing), or empty.
    virtual std::string RangeProblem(EditedBox box, const std::string& text) const = 0;
};

class TreatmentEditing {
public:
    // A little longer than the gap between two keys of a slow typist, and short enough for
    // the boxes to follow soon after the last key.
    static constexpr int kTypingPauseMs = 500;

    explicit TreatmentEditing(TreatmentEditingHost& host);

    // ---- Events of the window ----
    // A key changed the box's text (the edit is typed, not set in code); comes just before
    // the change that the same edit raises.
    void Typed(EditedBox box, const std::string& text);
    // The box's text changed, typed or set in code.
    void Changed(EditedBox box, const std::string& text);
    // The pause timer ran out.
    void PauseEnded();
    // A command reads the treatment options now: a pending value is judged at once.
    void Settle();
    // What a command waits for while a model runs: the treatment options of the values shown
    // (when a pre-run is pending or underway), or the end of any model run.
    enum class Need { TreatmentOptions, NoModelRun };
    // True when the command may go on now (a pending value judged first); false when it is
    // kept, once however often it is asked for, until the model run has ended.
    bool ReadyFor(WaitingCommand command, Need need = Need::TreatmentOptions);
    // The model-run gate is idle again: what was kept is carried out, in order.
    void ModelEnded();
    // A pre-run starts on every box as it is now: what typing left pending is judged by it.
    void PreRunStarts();
    // A new stand (reset, a file read): nothing typed for the old one is judged, nothing it
    // emptied comes back, nothing kept for it is carried out.
    void StandReplaced();
    // A switch of units or model type empties these boxes on purpose.
    void Forget(std::span<const TreatmentBox> boxes);

    // ---- State ----
    // Typing has not paused yet: a pre-run is still to come.
    bool Pending() const { return pending_; }
    // False from a change of a time (Age1, Age2, DBH1) until the pre-run that judges it.
    bool TreatmentsChecked() const { return checked_; }
    void SetTreatmentsChecked(bool checked) { checked_ = checked; }
    // The commands kept for the end of the model run, in order.
    const std::vector<WaitingCommand>& Waiting() const { return waiting_; }
    ModelRunScheduler& Scheduler() { return scheduler_; }
    const ModelRunScheduler& Scheduler() const { return scheduler_; }
    EmptiedTreatmentValues& Emptied() { return emptied_; }

private:
    void Judge();

    TreatmentEditingHost& host_;
    ModelRunScheduler scheduler_;
    EmptiedTreatmentValues emptied_;
    // The last typed edit, until its change arrives.
    bool typedSeen_ = false;
    EditedBox typedBox_ = EditedBox::Age1;
    std::string typedText_;
    // The value whose pause runs.
    bool pending_ = false;
    EditedBox pendingBox_ = EditedBox::Age1;
    std::string pendingText_;
    bool otherPending_ = false;  // a value of another box waits with it
    bool checked_ = true;
    std::vector<WaitingCommand> waiting_;
};

}  // namespace kvr
