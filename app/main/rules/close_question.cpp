/*
 * Turns the window's save-related state into the one question to ask, then runs the ask-then-save
 * exchange. Both entry points share Confirm, which proceeds on No, stays on Cancel and, on Yes,
 * proceeds only if the save succeeds.
 */
#include "close_question.h"

namespace kvr {

CloseQuestion CloseQuestionFor(const CloseState& state) {
    // Example: with the batch panel hidden and no batch applied, an enabled and dirty run gives
    // SaveRun. With the panel shown, the batch question is used instead, and only when Start is
    // enabled and the batch has been modified.
    const bool singleRunWork = !state.batchPanelShown && !state.runReadsApply;
    if (singleRunWork) {
        return state.runEnabled && state.dirty ? CloseQuestion::SaveRun : CloseQuestion::None;
    }
    return state.startBatchEnabled && state.batchModified ? CloseQuestion::SaveBatch
                                                          : CloseQuestion::None;
}

CloseQuestion ReplaceQuestionFor(const CloseState& state, bool batchDocument) {
    if (batchDocument) {
        return state.startBatchEnabled && state.batchModified ? CloseQuestion::SaveBatch : CloseQuestion::None;
    }
    // A run being applied to a batch sequence asks nothing before replacement, even when it is
    // enabled and dirty.
    return !state.runReadsApply && state.runEnabled && state.dirty ? CloseQuestion::SaveRun : CloseQuestion::None;
}

namespace {

bool Confirm(CloseQuestion question, const char* runText, const char* batchText,
             const std::function<CloseAnswer(const char* text)>& ask, const std::function<bool()>& save) {
    if (question == CloseQuestion::None) return true;
    switch (ask(question == CloseQuestion::SaveRun ? runText : batchText)) {
        case CloseAnswer::No: return true;
        case CloseAnswer::Cancel: return false;
        case CloseAnswer::Yes: return save();
    }
    // An answer outside the three values keeps the window as it is.
    return false;
}

}  // namespace

bool ConfirmClose(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                  const std::function<bool()>& saveAs) {
    return Confirm(question, kSaveRunQuestion, kSaveBatchQuestion, ask, saveAs);
}

bool ConfirmReplace(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                    const std::function<bool()>& save) {
    return Confirm(question, kSaveRunFirstQuestion, kSaveBatchFirstQuestion, ask, save);
}

}  // namespace kvr
