#pragma once

// What the main window asks before it closes (its close box, File > Close, File > Exit),
// and whether it may close after the answer. Single-run work is offered for saving while
// the Run button is enabled and the run has changed; a batch sequence while the batch
// panel's Start button is enabled and the list has changed. Cancel, a cancelled save dialog
// and a failed save keep the window open, so no change is lost without the user's word.

#include <functional>

namespace kvr {

enum class CloseQuestion { None, SaveRun, SaveBatch };

struct CloseState {
    bool batchPanelShown = false;
    bool runReadsApply = false;  // a batch sequence is edited in the steps
    bool runEnabled = false;
    bool dirty = false;
    bool startBatchEnabled = false;
    bool batchModified = false;
};

CloseQuestion CloseQuestionFor(const CloseState& state);

inline constexpr const char* kSaveRunQuestion = "Do you wish to save changes to this run before exit?";
inline constexpr const char* kSaveBatchQuestion =
    "Do you wish to save changes to this batch sequence before exit?";

enum class CloseAnswer { Yes, No, Cancel };

// Asks `question` (nothing for None) and on Yes calls `saveAs`, which returns true only when
// the document was written. True when the window may close.
bool ConfirmClose(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                  const std::function<bool()>& saveAs);

}  // namespace kvr
