#include "treatment_editing.h"

#include <algorithm>

#include "stand_checks.h"
#include "step_values.h"

namespace kvr {
namespace {

bool IsTime(EditedBox box) { return box == EditedBox::Age1 || box == EditedBox::Dbh1 || box == EditedBox::Age2; }

EditedBox EditedOf(TreatmentBox box) {
    switch (box) {
        case TreatmentBox::Reduction1: return EditedBox::Reduction1;
        case TreatmentBox::Spacing: return EditedBox::Spacing;
        case TreatmentBox::Age2: return EditedBox::Age2;
        case TreatmentBox::Reduction2: return EditedBox::Reduction2;
    }
    return EditedBox::Reduction2;
}

}  // namespace

std::string TreatmentRangeProblem(EditedBox box, std::string_view text, bool softwood, bool metric) {
    if (text.empty()) return {};
    const double value = ValueOf(text);
    switch (box) {
        case EditedBox::Reduction1: return Reduction1Problem(value);
        case EditedBox::Spacing: return PrecommercialSpacingProblem(softwood, metric, value);
        case EditedBox::Reduction2: return Reduction2Problem(value);
        default: return {};
    }
}

TreatmentEditing::TreatmentEditing(TreatmentEditingHost& host) : host_(host) {
    // A value that the steps' range refuses would come back only to be refused again.
    emptied_.RefuseWhen([this](TreatmentBox box, const std::string& text) {
        return !host_.RangeProblem(EditedOf(box), text).empty();
    });
}

void TreatmentEditing::Typed(EditedBox box, const std::string& text) {
    typedSeen_ = true;
    typedBox_ = box;
    typedText_ = text;
}

void TreatmentEditing::Changed(EditedBox box, const std::string& text) {
    const bool typed = typedSeen_ && typedBox_ == box && typedText_ == text;
    typedSeen_ = false;
    if (IsTime(box)) checked_ = false;
    if (typed) {
        // A value of another box that has not been judged yet is judged with this one.
        otherPending_ = otherPending_ || (pending_ && pendingBox_ != box);
        pending_ = true;
        pendingBox_ = box;
        pendingText_ = text;
        host_.StartPause(kTypingPauseMs);
        return;
    }
    // Set in code: judged at once, with whatever typing had left pending.
    PreRunStarts();
    if (!host_.RangeProblem(box, text).empty()) {
        checked_ = true;
        return;
    }
    host_.RunPreRun();
}

void TreatmentEditing::PauseEnded() {
    if (pending_) Judge();
}

void TreatmentEditing::Settle() {
    if (pending_) Judge();
}

void TreatmentEditing::Judge() {
    const bool otherPending = otherPending_;
    PreRunStarts();
    // A reduction or spacing outside the steps' range is left for the step-7 check to name:
    // judging it would close the boxes that depend on it without a word.
    if (!otherPending && !host_.RangeProblem(pendingBox_, pendingText_).empty()) {
        checked_ = true;
        return;
    }
    host_.RunPreRun();
}

bool TreatmentEditing::ReadyFor(WaitingCommand command, Need need) {
    const bool optionsDue = pending_ || scheduler_.PreRunKept() || host_.PreRunUnderway();
    if (host_.ModelRunning() && (need == Need::NoModelRun || optionsDue)) {
        if (std::find(waiting_.begin(), waiting_.end(), command) == waiting_.end()) waiting_.push_back(command);
        return false;
    }
    Settle();
    return true;
}

void TreatmentEditing::ModelEnded() {
    // Nothing waits: asking whether a model runs would have the folder watched, and the
    // caption say that the program waits for another.
    if (!scheduler_.PreRunKept() && !scheduler_.RunKept() && waiting_.empty()) return;
    if (host_.ModelRunning()) return;
    // What is due reads every treatment box as it is now, typing that has not paused included.
    if (scheduler_.PreRunKept() || scheduler_.RunKept()) PreRunStarts();
    host_.RunDueWork();
    while (!waiting_.empty() && !host_.ModelRunning()) {
        const WaitingCommand command = waiting_.front();
        waiting_.erase(waiting_.begin());
        host_.Carry(command);
    }
}

void TreatmentEditing::PreRunStarts() {
    pending_ = false;
    otherPending_ = false;
    host_.StopPause();
}

void TreatmentEditing::StandReplaced() {
    PreRunStarts();
    typedSeen_ = false;
    emptied_.ForgetAll();
    waiting_.clear();
    checked_ = true;
}

void TreatmentEditing::Forget(std::span<const TreatmentBox> boxes) {
    for (TreatmentBox box : boxes) emptied_.Forget(box);
}

}  // namespace kvr
