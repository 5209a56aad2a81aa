#include "close_question.h"

namespace kvr {

CloseQuestion CloseQuestionFor(const CloseState& state) {
    const bool singleRunWork = !state.batchPanelShown && !state.runReadsApply;
    if (singleRunWork) {
        return state.runEnabled && state.dirty ? CloseQuestion::SaveRun : CloseQuestion::None;
    }
    return state.startBatchEnabled && state.batchModified ? CloseQuestion::SaveBatch
                                                          : CloseQuestion::None;
}

bool ConfirmClose(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                  const std::function<bool()>& saveAs) {
    if (question == CloseQuestion::None) return true;
    switch (ask(question == CloseQuestion::SaveRun ? kSaveRunQuestion : kSaveBatchQuestion)) {
        case CloseAnswer::No: return true;
        case CloseAnswer::Cancel: return false;
        case CloseAnswer::Yes: return saveAs();
    }
    return false;
}

}  // namespace kvr
