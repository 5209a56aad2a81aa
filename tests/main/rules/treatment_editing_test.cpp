// The editing of step 7 without a window: keys arrive as the window forwards them (the typed
// edit, then the change it raises), the clock is the test's, and the treatment pre-run is the
// real one on a recording model runner, so that every hidden model start is counted.

#include "treatment_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_main_window.h"
#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::FakeModelRunner;
using test::FakeResults;
using test::FakeSteps;

// A metric softwood stand: at 25 and later both kinds of thinning are possible.
const std::string kStandOutput = test::YieldOutputText(
    8, {{20, 5, 0, 4000, 1.5}, {25, 9, 14.2, 3100, 8.5}, {30, 11, 14.5, 2900, 8.8},
        {35, 13, 15, 2700, 8.9}, {40, 15, 16, 2500, 12}});

class Desk : public ::testing::Test, public TreatmentEditingHost {
protected:
    Desk() {
        runner.output = kStandOutput;
        test::DefineRedSpruce(steps, "");
        // The pre-run tells the window, which tells the editing, that the times are judged.
        steps.onChecked = [this](bool checked) { editing.SetTreatmentsChecked(checked); };
    }

    // TreatmentEditingHost: the pause timer on the test's clock, the real pre-run.
    void StartPause(int ms) override { pauseDue = now + ms; }
    void StopPause() override { pauseDue = -1; }
    bool ModelRunning() const override { return runner.running; }
    bool PreRunUnderway() const override { return preRun.InProgress(); }
    void RunPreRun() override {
        judgedAges.push_back(steps.timing.age1Text);
        preRun.UpdateTreatmentOptions();
    }
    void RunDueWork() override { run.RunDueWork(); }
    void Carry(WaitingCommand command) override {
        carried.push_back(command);
        carriedAfterStarts.push_back(HiddenStarts());
    }
    std::string RangeProblem(EditedBox box, const std::string& text) const override {
        return TreatmentRangeProblem(box, text, steps.definition.ModelType == ModelKind::Softwood,
                                     steps.unit == Units::Metric);
    }

    std::string& Text(EditedBox box) {
        switch (box) {
            case EditedBox::Age1: return steps.timing.age1Text;
            case EditedBox::Dbh1: return steps.timing.dbh1Text;
            case EditedBox::Reduction1: return steps.Text(TreatmentBox::Reduction1);
            case EditedBox::Spacing: return steps.Text(TreatmentBox::Spacing);
            case EditedBox::Age2: return steps.timing.age2Text;
            case EditedBox::Reduction2: return steps.Text(TreatmentBox::Reduction2);
        }
        return steps.timing.age1Text;
    }

    // One key: the box's text becomes `text`, as the window reports a typed edit.
    void Key(EditedBox box, const std::string& text) {
        Text(box) = text;
        editing.Typed(box, text);
        editing.Changed(box, text);
    }

    // The same text set in code (a load, the pre-run's own emptying).
    void SetInCode(EditedBox box, const std::string& text) {
        Text(box) = text;
        editing.Changed(box, text);
    }

    // Time passes; the pause timer runs out when due.
    void Wait(int ms) {
        now += ms;
        if (pauseDue >= 0 && pauseDue <= now) {
            pauseDue = -1;
            editing.PauseEnded();
        }
    }

    // Types `value` into the box key by key, one key every `gapMs`, from an empty box.
    void Type(EditedBox box, const std::string& value, int gapMs = 100) {
        for (std::size_t n = 1; n <= value.size(); ++n) {
            Key(box, value.substr(0, n));
            Wait(gapMs);
        }
    }

    int HiddenStarts() const {
        int starts = 0;
        for (const FakeModelRunner::Call& call : runner.calls) starts += call.hidden ? 1 : 0;
        return starts;
    }

    FakeSteps steps;
    FakeModelRunner runner;
    FakeResults results;
    TreatmentEditing editing{*this};
    TreatmentPreRun preRun{steps, runner, editing.Scheduler(), &editing.Emptied()};
    SingleRun run{steps, preRun, runner, editing.Scheduler(), results};
    int now = 0;
    int pauseDue = -1;
    std::vector<std::string> judgedAges;  // the first age each pre-run read
    std::vector<WaitingCommand> carried;
    std::vector<int> carriedAfterStarts;
};

// "35" at a typist's pace starts one hidden model run, on 35: the "3" on the way is never
// judged. A pause at "3" judges it; a step button judges the value typed at once.
TEST_F(Desk, ATypedValueIsJudgedOnceTypingPauses) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> keys;  // the text after each key, the wait after it
        bool stepButtonAtOnce;
        int waitAfter;
        std::vector<std::string> judged;
    };
    const Case cases[] = {
        {"at 100 ms a key", {{"3", 100}, {"35", 100}}, false, 1000, {"35"}},
        {"at 400 ms a key", {{"3", 400}, {"35", 100}}, false, 1000, {"35"}},
        {"not paused yet", {{"3", 100}, {"35", 100}}, false, 300, {}},
        {"with a pause at 3", {{"3", 700}, {"35", 100}}, false, 1000, {"3", "35"}},
        {"a step button right after the last key", {{"3", 100}, {"35", 10}}, true, 1000, {"35"}},
        {"a Backspace back to the old value", {{"3", 100}, {"", 100}, {"3", 100}}, false, 1000, {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runner.calls.clear();
        judgedAges.clear();
        for (const auto& [text, wait] : c.keys) {
            Key(EditedBox::Age1, text);
            Wait(wait);
        }
        if (c.stepButtonAtOnce) editing.Settle();
        Wait(c.waitAfter);
        EXPECT_EQ(judgedAges, c.judged);
        EXPECT_EQ(HiddenStarts(), static_cast<int>(c.judged.size()));
        EXPECT_EQ(editing.Pending(), c.judged.empty());
        editing.StandReplaced();
        steps.timing.age1Text.clear();
    }
}

// A key typed while a pre-run waits for its model counts: its value is judged after the next
// pause, and a time typed is unchecked until then.
TEST_F(Desk, AKeyTypedWhileAPreRunRunsIsNotDropped) {
    Type(EditedBox::Age1, "3");
    runner.whileRunning = [this] {
        runner.whileRunning = nullptr;
        Key(EditedBox::Age1, "35");
        EXPECT_FALSE(editing.TreatmentsChecked());
    };
    Wait(600);  // the pause: the pre-run of "3" starts, and "5" arrives during its model run
    ASSERT_EQ(judgedAges, std::vector<std::string>{"3"});
    EXPECT_TRUE(editing.Pending()) << "the key typed meanwhile waits for its own pause";
    Wait(600);
    EXPECT_EQ(judgedAges, (std::vector<std::string>{"3", "35"}));
    EXPECT_EQ(steps.timing.age1Text, "35");
    EXPECT_TRUE(editing.TreatmentsChecked());
    EXPECT_TRUE(steps.ba1Open && steps.spacingOpen) << "the boxes follow 35, not 3";
}

// A reduction or spacing outside the steps' range is neither judged (no model starts, no box
// closes) nor remembered; the same box's value in range is.
TEST_F(Desk, ARefusedOrHalfTypedReductionOrSpacingIsNotJudged) {
    Type(EditedBox::Age1, "25");
    Wait(600);
    const int startsAtTheAge = HiddenStarts();
    struct Case {
        const char* what;
        EditedBox box;
        const char* value;
        bool typed;
        int starts;  // hidden model starts for it
    };
    const Case cases[] = {
        {"a spacing of 12 m typed", EditedBox::Spacing, "12", true, 0},
        {"a spacing of 12 m set in code", EditedBox::Spacing, "12", false, 0},
        {"a spacing of 2.5 m typed", EditedBox::Spacing, "2.5", true, 1},
        {"a reduction of 70 % typed", EditedBox::Reduction1, "70", true, 0},
        {"a reduction of 30 % typed", EditedBox::Reduction1, "30", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = HiddenStarts();
        Text(EditedBox::Spacing).clear();
        Text(EditedBox::Reduction1).clear();
        if (c.typed) {
            Type(c.box, c.value);
        } else {
            SetInCode(c.box, c.value);
        }
        Wait(600);
        editing.Settle();  // a step button after it
        EXPECT_EQ(HiddenStarts() - before, c.starts);
        EXPECT_EQ(Text(c.box), c.value) << "the value stays in its box";
        EXPECT_TRUE(steps.ba1Open && steps.spacingOpen && steps.age2Open);
    }
    EXPECT_GT(HiddenStarts(), startsAtTheAge);

    // The half-typed "3" of 30 % is not judged either: one start, for 30.
    const int before = HiddenStarts();
    Text(EditedBox::Reduction1).clear();
    Type(EditedBox::Reduction1, "3", 700);
    Type(EditedBox::Reduction1, "30", 0);
    Wait(600);
    EXPECT_EQ(HiddenStarts() - before, 1);

    // Emptied values in range come back; a refused one is never remembered.
    EmptiedTreatmentValues& emptied = editing.Emptied();
    emptied.Remember(TreatmentBox::Spacing, "12");
    EXPECT_FALSE(emptied.Remembered(TreatmentBox::Spacing));
    emptied.Remember(TreatmentBox::Spacing, "2.5");
    EXPECT_EQ(emptied.Remembered(TreatmentBox::Spacing), "2.5");
    emptied.Remember(TreatmentBox::Reduction2, "65");
    EXPECT_FALSE(emptied.Remembered(TreatmentBox::Reduction2));
}

// A command that needs the options of the values shown waits for the model that runs, and is
// carried out once however often it was asked for, after the pre-run of the values typed.
TEST_F(Desk, ACommandAskedForTwiceWhileAModelRunsIsCarriedOutOnce) {
    Type(EditedBox::Age1, "25");
    Wait(600);
    Type(EditedBox::Age1, "2");  // a Backspace: the pause runs
    Key(EditedBox::Age1, "");
    Key(EditedBox::Age1, "30");
    runner.running = true;  // another program's model
    const int before = HiddenStarts();
    EXPECT_FALSE(editing.ReadyFor(WaitingCommand::SaveAs));
    EXPECT_FALSE(editing.ReadyFor(WaitingCommand::SaveAs));
    EXPECT_FALSE(editing.ReadyFor(WaitingCommand::Save));
    // Appending waits for the end of any model run, with or without a pre-run to come.
    EXPECT_FALSE(editing.ReadyFor(WaitingCommand::AppendToBatch, TreatmentEditing::Need::NoModelRun));
    EXPECT_EQ(editing.Waiting(), (std::vector<WaitingCommand>{WaitingCommand::SaveAs, WaitingCommand::Save,
                                                              WaitingCommand::AppendToBatch}));
    Wait(600);  // the pause: its pre-run is kept for the end of the model run
    EXPECT_EQ(HiddenStarts(), before);
    editing.ModelEnded();  // still running: nothing yet
    EXPECT_TRUE(carried.empty());

    runner.running = false;
    editing.ModelEnded();
    EXPECT_EQ(carried, (std::vector<WaitingCommand>{WaitingCommand::SaveAs, WaitingCommand::Save,
                                                    WaitingCommand::AppendToBatch}));
    ASSERT_EQ(judgedAges.back(), "30");
    for (int starts : carriedAfterStarts) EXPECT_EQ(starts, before + 1) << "judged once, before the commands";
    EXPECT_TRUE(editing.Waiting().empty());
    editing.ModelEnded();
    EXPECT_EQ(carried.size(), 3u);

    // With no model running, a command goes on at once, the value typed judged first.
    Key(EditedBox::Age1, "35");
    EXPECT_TRUE(editing.ReadyFor(WaitingCommand::Save));
    EXPECT_EQ(judgedAges.back(), "35");
    EXPECT_FALSE(editing.Pending());
}

// A new stand: nothing typed for the old one is judged, nothing kept for it is carried out,
// nothing it emptied comes back.
TEST_F(Desk, ANewStandDropsWhatWasLeftOfTheOldOne) {
    Type(EditedBox::Age1, "25");
    Wait(600);
    editing.Emptied().Remember(TreatmentBox::Age2, "60");
    runner.running = true;  // another program's model
    Key(EditedBox::Age1, "2");
    EXPECT_FALSE(editing.ReadyFor(WaitingCommand::Save));
    const int before = HiddenStarts();

    editing.StandReplaced();
    runner.running = false;
    Wait(600);
    editing.ModelEnded();
    EXPECT_EQ(HiddenStarts(), before);
    EXPECT_TRUE(carried.empty());
    EXPECT_FALSE(editing.Emptied().Remembered(TreatmentBox::Age2));
    EXPECT_TRUE(editing.TreatmentsChecked());
}

}  // namespace
}  // namespace kvr
