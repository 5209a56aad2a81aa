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

// Before File > New or File > Open replaces a document, the stand in the steps
// (`batchDocument` false) or the batch list (true): the question closing would ask about it.
CloseQuestion ReplaceQuestionFor(const CloseState& state, bool batchDocument);

inline constexpr const char* kSaveRunFirstQuestion = "Do you wish to save changes to this run first?";
inline constexpr const char* kSaveBatchFirstQuestion =
    "Do you wish to save changes to this batch sequence first?";

enum class CloseAnswer { Yes, No, Cancel };

// Asks `question` (nothing for None) and on Yes calls `saveAs`, which returns true only when
// the document was written. True when the window may close.
bool ConfirmClose(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                  const std::function<bool()>& saveAs);
// The same before a document is replaced, with the question asked "first" instead of "before
// exit". True when it may be replaced: saved, or given up on No.
bool ConfirmReplace(CloseQuestion question, const std::function<CloseAnswer(const char* text)>& ask,
                    const std::function<bool()>& save);

}  // namespace kvr
