#include "close_question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvr {
namespace {

TEST(CloseQuestionFor, OffersSavingOnlyValidChangedWork) {
    struct Case { CloseState state; CloseQuestion question; };
    const Case cases[] = {
        // batchShown, runReadsApply, runEnabled, dirty, startEnabled, batchModified
        {{false, false, true, true, false, false}, CloseQuestion::SaveRun},
        {{false, false, true, false, true, true}, CloseQuestion::None},   // unchanged run
        {{false, false, false, true, true, true}, CloseQuestion::None},   // Run disabled
        {{true, false, true, true, true, true}, CloseQuestion::SaveBatch},
        {{true, false, true, true, false, true}, CloseQuestion::None},    // Start disabled
        {{true, false, true, true, true, false}, CloseQuestion::None},    // list unchanged
        {{false, true, true, true, true, true}, CloseQuestion::SaveBatch},  // sequence edit
        {{false, true, true, true, true, false}, CloseQuestion::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloseQuestionFor(c.state), c.question)
            << c.state.batchPanelShown << c.state.runReadsApply << c.state.runEnabled
            << c.state.dirty << c.state.startBatchEnabled << c.state.batchModified;
    }
}

// New and Open replace one document: the stand in the steps, or the batch list, whichever
// panel is shown; each is asked about as closing would ask about it.
TEST(ReplaceQuestionFor, AsksAboutTheDocumentBeingReplacedOnly) {
    struct Case { CloseState state; bool batchDocument; CloseQuestion question; };
    const Case cases[] = {
        // batchShown, runReadsApply, runEnabled, dirty, startEnabled, batchModified
        {{false, false, true, true, true, true}, false, CloseQuestion::SaveRun},
        {{true, false, true, true, true, true}, false, CloseQuestion::SaveRun},    // the steps, hidden
        {{false, false, false, true, true, true}, false, CloseQuestion::None},     // Run disabled
        {{false, false, true, false, true, true}, false, CloseQuestion::None},     // unchanged run
        {{false, true, true, true, true, true}, false, CloseQuestion::None},       // a sequence edit
        {{false, false, true, true, true, true}, true, CloseQuestion::SaveBatch},  // the list, hidden
        {{true, false, false, false, true, true}, true, CloseQuestion::SaveBatch},
        {{true, false, true, true, false, true}, true, CloseQuestion::None},       // Start disabled
        {{true, false, true, true, true, false}, true, CloseQuestion::None},       // list unchanged
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplaceQuestionFor(c.state, c.batchDocument), c.question)
            << c.state.batchPanelShown << c.state.runReadsApply << c.state.runEnabled << c.state.dirty
            << c.state.startBatchEnabled << c.state.batchModified << c.batchDocument;
    }
    std::vector<std::string> asked;
    auto ask = [&](const char* text) { asked.emplace_back(text); return CloseAnswer::Cancel; };
    EXPECT_FALSE(ConfirmReplace(CloseQuestion::SaveRun, ask, [] { return true; }));
    EXPECT_FALSE(ConfirmReplace(CloseQuestion::SaveBatch, ask, [] { return true; }));
    EXPECT_EQ(asked, (std::vector<std::string>{"Do you wish to save changes to this run first?",
                                               "Do you wish to save changes to this batch sequence first?"}));
}

// The window closes only on No, or on Yes when the save went through.
TEST(ConfirmClose, KeepsTheWindowOpenUnlessTheChangesAreSavedOrGivenUp) {
    struct Case { CloseAnswer answer; bool saved; bool closes; int saves; };
    const Case cases[] = {
        {CloseAnswer::Yes, true, true, 1},
        {CloseAnswer::Yes, false, false, 1},   // dialog cancelled or save failed
        {CloseAnswer::No, true, true, 0},
        {CloseAnswer::Cancel, true, false, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> asked;
        int saves = 0;
        const bool closes = ConfirmClose(
            CloseQuestion::SaveRun,
            [&](const char* text) { asked.emplace_back(text); return c.answer; },
            [&] { ++saves; return c.saved; });
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(asked, std::vector<std::string>{kSaveRunQuestion});
    }
}

TEST(ConfirmClose, AsksTheBatchQuestionAndNothingWithoutChanges) {
    std::vector<std::string> asked;
    auto ask = [&](const char* text) { asked.emplace_back(text); return CloseAnswer::No; };
    auto save = [] { return true; };
    EXPECT_TRUE(ConfirmClose(CloseQuestion::None, ask, save));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(ConfirmClose(CloseQuestion::SaveBatch, ask, save));
    EXPECT_EQ(asked, std::vector<std::string>{
                         "Do you wish to save changes to this batch sequence before exit?"});
}

}  // namespace
}  // namespace kvr
