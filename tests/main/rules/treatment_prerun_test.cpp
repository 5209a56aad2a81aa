#include "treatment_prerun.h"

#include <gtest/gtest.h>

#include "fake_main_window.h"
#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::FakeModelRunner;
using test::FakeSteps;

// Rows of a metric softwood stand: at 25 both kinds of thinning are possible, MDBH reaches
// 14 again at 40 for a second thinning.
const std::string kStandOutput = test::YieldOutputText(
    8, {{20, 5, 0, 4000, 1.5}, {25, 9, 14.2, 3100, 8.5}, {30, 11, 12, 2900, 10},
        {40, 15, 16, 2500, 12}});

struct PreRunFixture : ::testing::Test {
    FakeSteps steps;
    FakeModelRunner runner;
    ModelRunScheduler scheduler;
    TreatmentPreRun preRun{steps, runner, scheduler};

    PreRunFixture() { runner.output = kStandOutput; }
};

TEST_F(PreRunFixture, AdvancedModeOpensEverythingWithoutAModel) {
    steps.advanced = true;
    steps.ba1Open = steps.spacingOpen = steps.age2Open = steps.ba2Open = false;
    test::DefineRedSpruce(steps, "25");
    preRun.UpdateTreatmentOptions();
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(steps.ba1Open && steps.spacingOpen && steps.age2Open && steps.ba2Open);
    EXPECT_TRUE(steps.treatmentsChecked);
}

TEST_F(PreRunFixture, RunsTheModelHiddenOnTheRecordAndOpensWhatIsPossible) {
    test::DefineRedSpruce(steps, "25");
    steps.timing.age2Text = "40";
    preRun.UpdateTreatmentOptions();
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].model, "SWKVR");
    EXPECT_TRUE(runner.calls[0].hidden);
    EXPECT_EQ(runner.calls[0].inputLine.substr(0, 11), "0\tY\tY\tRS\t6\t");
    EXPECT_EQ(runner.calls[0].inputLine.substr(runner.calls[0].inputLine.size() - 2), "\r\n");
    EXPECT_TRUE(steps.ba1Open);
    EXPECT_TRUE(steps.spacingOpen);
    EXPECT_EQ(steps.stems, " 3100");
    EXPECT_TRUE(steps.age2Open);
    EXPECT_TRUE(steps.ba2Open);
    EXPECT_TRUE(steps.treatmentsChecked);
}

TEST_F(PreRunFixture, AHardwoodStandRunsTheHardwoodModel) {
    test::DefineRedSpruce(steps, "25");
    steps.definition.ModelType = ModelKind::Hardwood;
    preRun.UpdateTreatmentOptions();
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(runner.calls[0].model, "HWKVR");
}

TEST_F(PreRunFixture, NoUsableTimeClosesTreatmentInputsWithoutAModel) {
    for (const char* age : {"", "0", "120", "250"}) {
        steps.ba1Open = steps.spacingOpen = steps.age2Open = steps.ba2Open = true;
        steps.treatmentsChecked = false;
        test::DefineRedSpruce(steps, age);
        preRun.UpdateTreatmentOptions();
        EXPECT_TRUE(runner.calls.empty()) << age;
        EXPECT_FALSE(steps.ba1Open || steps.spacingOpen || steps.age2Open || steps.ba2Open) << age;
        EXPECT_TRUE(steps.treatmentsChecked) << age;
    }
}

TEST_F(PreRunFixture, APlantationNeverGetsASpacing) {
    test::DefineRedSpruce(steps, "25");
    steps.definition.IsNatural = false;
    steps.definition.IsPlantation = true;
    preRun.UpdateTreatmentOptions();
    EXPECT_TRUE(steps.ba1Open);
    EXPECT_FALSE(steps.spacingOpen);
}

TEST_F(PreRunFixture, AFailedTreatment1CheckKeepsTreatment2Closed) {
    test::DefineRedSpruce(steps, "25");
    steps.timing.age2Text = "40";
    steps.treatment1Valid = false;
    preRun.UpdateTreatmentOptions();
    EXPECT_FALSE(steps.age2Open);
    // The scan found treatment 2 possible at 40, but its reduction closes with its age.
    EXPECT_FALSE(steps.ba2Open);
}

// The lock on Age1, DBH1 and Age2 is released on every way out, so a failure never leaves
// them deaf to typing; the inputs keep their state when the model or its output failed, and
// no model starts on a stand that the steps refuse.
TEST_F(PreRunFixture, EveryWayOutReleasesTheTreatmentBoxLock) {
    struct Case {
        const char* what;
        bool step6Valid;
        bool standValid;
        ModelRunOutcome outcome;
        bool reported;
    };
    const std::string cut = kStandOutput.substr(0, kStandOutput.size() - 100);
    const Case cases[] = {
        {"step 6 incomplete", false, true, {true, kStandOutput, {}}, false},
        {"an earlier step refused", true, false, {true, kStandOutput, {}}, false},
        {"model missing", true, true, {false, {}, "The softwood model SWKVR could not be started."}, true},
        {"empty output", true, true, {true, "", {}}, true},
        {"truncated output", true, true, {true, cut, {}}, true},
        // Known by what the model says, never by its table: this one looks like a stand.
        {"the model refused the stand", true, true,
         {true, kStandOutput, {}, false,
          " Output file opened\n ERROR... INPT04 (Input site index/land capability class)\n 0\n"},
         true},
    };
    for (const Case& c : cases) {
        FakeSteps s;
        FakeModelRunner r;
        ModelRunScheduler sch;
        TreatmentPreRun p{s, r, sch};
        test::DefineRedSpruce(s, "25");
        s.step6Valid = c.step6Valid;
        s.standValid = c.standValid;
        s.ba1Open = false;
        s.spacingOpen = true;
        r.outcomes.push_back(c.outcome);
        p.UpdateTreatmentOptions();
        EXPECT_TRUE(s.treatmentsChecked) << c.what;
        EXPECT_EQ(r.calls.size(), c.step6Valid && c.standValid ? 1u : 0u) << c.what;
        EXPECT_FALSE(s.ba1Open) << c.what;
        EXPECT_TRUE(s.spacingOpen) << c.what;
        EXPECT_EQ(s.messages.size(), c.reported ? 1u : 0u) << c.what;
        if (c.reported) {
            EXPECT_NE(s.messages[0].find("SWKVR"), std::string::npos) << c.what;
        }
    }
}

// A treatment value that the models would refuse (a spacing of 12 m typed for 1.2, a removal
// of the whole basal area) is left out of the pre-run's record: the model simulates the stand
// to the treatment times, and the value stays in its open box for the steps to judge.
TEST_F(PreRunFixture, ValuesTheModelsRefuseAreLeftOutOfThePreRunsRecord) {
    struct Case {
        const char* what;
        double spacing, reduction1, reduction2;
        const char* fields;  // T1IBA, T2IBA, ISD as sent
    };
    const Case cases[] = {
        {"a spacing of 12 m", 12, 0, 0, "0.0\t0.0\t0.0"},
        {"a spacing of 2.5 m", 2.5, 0, 0, "0.0\t0.0\t2.5"},
        {"a removal of the whole basal area", 0, 100, 30, "0.0\t30.0\t0.0"},
        {"a second removal of 150 %", 0, 30, 150, "30.0\t0.0\t0.0"},
        {"a removal of 99 %", 0, 99, 0, "99.0\t0.0\t0.0"},
    };
    for (const Case& c : cases) {
        FakeSteps s;
        FakeModelRunner r;
        r.output = kStandOutput;
        ModelRunScheduler sch;
        TreatmentPreRun p{s, r, sch};
        test::DefineRedSpruce(s, "25");
        s.definition.T1Age = 25;
        s.definition.T1Spacing = c.spacing;
        s.definition.T1BA = c.reduction1;
        s.definition.T2BA = c.reduction2;
        s.spacingOpen = true;
        p.UpdateTreatmentOptions();
        ASSERT_EQ(r.calls.size(), 1u) << c.what;
        EXPECT_NE(r.calls[0].inputLine.find(std::string("\t") + c.fields + "\t80\t"), std::string::npos)
            << c.what << ": " << r.calls[0].inputLine;
        EXPECT_TRUE(s.spacingOpen) << c.what;
        EXPECT_TRUE(s.messages.empty()) << c.what;
    }
}

// The hidden run starts at every treatment keystroke: with the model missing, the same
// message must not come back at each key, yet the user must hear of every new failure.
TEST_F(PreRunFixture, ARepeatedFailureIsShownOnceUntilTheStandOrTheModelChanges) {
    const ModelRunOutcome missing{false, {}, "The softwood model SWKVR could not be started."};
    const ModelRunOutcome crashed{false, {}, "The softwood model SWKVR failed (exit status 2)."};
    struct Step {
        const char* what;
        std::function<void()> edit;
        ModelRunOutcome outcome;
        bool shown;
    };
    const Step steps_[] = {
        {"first failure", [] {}, missing, true},
        {"next keystroke in Age1", [&] { steps.timing.age1Text = "26"; }, missing, false},
        {"treatment values typed", [&] { steps.definition.T1BA = 30; }, missing, false},
        {"another stocking", [&] { steps.definition.Stocking = 90; }, missing, true},
        {"same stand again", [] {}, missing, false},
        {"another failure", [] {}, crashed, true},
        {"the first failure again", [] {}, missing, true},
        {"model mended", [] {}, {true, kStandOutput, {}}, false},
        {"model gone again", [] {}, missing, true},
    };
    test::DefineRedSpruce(steps, "25");
    std::size_t shown = 0;
    for (const Step& step : steps_) {
        step.edit();
        runner.outcomes.push_back(step.outcome);
        preRun.UpdateTreatmentOptions();
        shown += step.shown;
        EXPECT_EQ(steps.messages.size(), shown) << step.what;
        EXPECT_EQ(preRun.ModelFailed(), !step.outcome.ok) << step.what;
        EXPECT_EQ(preRun.FailureShown(), step.shown) << step.what;
        EXPECT_EQ(preRun.FailureMessage(), step.outcome.failureMessage) << step.what;
        EXPECT_TRUE(steps.treatmentsChecked) << step.what;
    }
}

TEST_F(PreRunFixture, EditsDuringTheModelRunCostOneModelRunAfterwards) {
    test::DefineRedSpruce(steps, "25");
    runner.whileRunning = [&] {
        // Five quick edits of BA1 while the model runs: none may start a model.
        for (int i = 0; i < 5; ++i) preRun.UpdateTreatmentOptions();
    };
    preRun.UpdateTreatmentOptions();
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_TRUE(scheduler.PreRunKept());
    runner.whileRunning = nullptr;
    EXPECT_EQ(scheduler.TakeDue(), ModelRunScheduler::Due::PreRun);
    preRun.UpdateTreatmentOptions();
    EXPECT_EQ(runner.calls.size(), 2u);
}

TEST_F(PreRunFixture, APreRunNestedAfterTheModelEndedRunsAtOnce) {
    // The stand is too young for a commercial thinning: emptying BA1 runs its change
    // handling, which starts a nested pre-run while the outer one applies its result.
    steps.timing = {};
    test::DefineRedSpruce(steps, "20");
    int nested = 0;
    steps.onCommercial = [&](bool open) {
        if (!open && nested++ == 0) preRun.UpdateTreatmentOptions();
    };
    preRun.UpdateTreatmentOptions();
    EXPECT_EQ(runner.calls.size(), 2u);
    EXPECT_FALSE(scheduler.PreRunKept());
    EXPECT_TRUE(steps.treatmentsChecked);
}

// Values emptied at a time when their treatment is not possible: at "3" (on the way from 30
// to 25, say) no row reaches the time, so every box closes; at 25 they open again and each
// gets its value back, in the order of the boxes, each one's change handling (a nested
// pre-run, none for BA2) running as in the window. A box that holds a value again keeps it.
TEST_F(PreRunFixture, EmptiedValuesComeBackWhenTheirTreatmentIsPossibleAgain) {
    struct Case {
        const char* what;
        const char* typedMeanwhile;  // a value set in the closed BA1 box, or none
        std::vector<std::string> putBack;
        std::array<std::string, 4> texts;
    };
    const Case cases[] = {
        {"all come back", nullptr, {"30", "2.5", "40", "25"}, {"30", "2.5", "40", "25"}},
        {"a newer reduction stands", "20", {"2.5", "40", "25"}, {"20", "2.5", "40", "25"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSteps fresh;
        FakeModelRunner model;
        model.output = kStandOutput;
        ModelRunScheduler kept;
        TreatmentPreRun pre(fresh, model, kept);
        test::DefineRedSpruce(fresh, "25");
        fresh.timing.age2Text = "40";
        fresh.texts = {"30", "2.5", "40", "25"};
        fresh.onPutBack = [&](TreatmentBox box) {
            if (box == TreatmentBox::Age2) fresh.timing.age2Text = fresh.Text(box);
            if (box != TreatmentBox::Reduction2) pre.UpdateTreatmentOptions();
        };

        fresh.timing.age1Text = "3";
        pre.UpdateTreatmentOptions();
        EXPECT_FALSE(fresh.ba1Open || fresh.spacingOpen || fresh.age2Open || fresh.ba2Open);
        EXPECT_EQ(fresh.texts, (std::array<std::string, 4>{}));
        EXPECT_TRUE(fresh.putBack.empty());
        if (c.typedMeanwhile) fresh.Text(TreatmentBox::Reduction1) = c.typedMeanwhile;

        fresh.timing.age1Text = "25";
        pre.UpdateTreatmentOptions();
        EXPECT_TRUE(fresh.ba1Open && fresh.spacingOpen && fresh.age2Open && fresh.ba2Open);
        EXPECT_EQ(fresh.putBack, c.putBack);
        EXPECT_EQ(fresh.texts, c.texts);
        // Put back once: closing and opening again brings nothing more.
        fresh.putBack.clear();
        pre.UpdateTreatmentOptions();
        EXPECT_TRUE(fresh.putBack.empty());
    }
}

TEST_F(PreRunFixture, ForgottenValuesStayEmpty) {
    test::DefineRedSpruce(steps, "3");
    steps.texts = {"30", "2.5", "40", "25"};
    preRun.UpdateTreatmentOptions();
    preRun.Emptied().ForgetAll();
    steps.timing.age1Text = "25";
    preRun.UpdateTreatmentOptions();
    EXPECT_TRUE(steps.ba1Open && steps.spacingOpen);
    EXPECT_TRUE(steps.putBack.empty());
    EXPECT_EQ(steps.texts, (std::array<std::string, 4>{}));
}

// A key typed while the model runs changes the time: the table is for the old one and sets
// nothing; one pre-run is kept for the value now shown.
TEST_F(PreRunFixture, ATableForATimeNoLongerShownSetsNothing) {
    struct Case {
        const char* what;
        std::function<void(FakeSteps&)> edit;
    };
    const Case cases[] = {
        {"treatment-1 age", [](FakeSteps& s) { s.timing.age1Text = "35"; }},
        {"treatment-2 age", [](FakeSteps& s) { s.timing.age2Text = "45"; }},
        {"a reduction in the record", [](FakeSteps& s) { s.definition.T1BA = 30; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeSteps fresh;
        FakeModelRunner model;
        model.output = kStandOutput;
        ModelRunScheduler kept;
        TreatmentPreRun pre(fresh, model, kept);
        test::DefineRedSpruce(fresh, "3");
        fresh.timing.age2Text = "40";
        fresh.texts = {"30", "2.5", "40", "25"};
        model.whileRunning = [&] { c.edit(fresh); };
        pre.UpdateTreatmentOptions();
        EXPECT_EQ(model.calls.size(), 1u);
        EXPECT_TRUE(kept.PreRunKept());
        EXPECT_FALSE(pre.Judged());
        EXPECT_TRUE(fresh.ba1Open && fresh.spacingOpen && fresh.age2Open && fresh.ba2Open);
        EXPECT_EQ(fresh.texts, (std::array<std::string, 4>{"30", "2.5", "40", "25"}));
    }
}

TEST_F(PreRunFixture, ABusyServiceKeepsThePreRunWithTheLockOn) {
    test::DefineRedSpruce(steps, "25");
    steps.ba1Open = false;
    runner.outcomes.push_back({false, {}, "busy", /*busy=*/true});
    preRun.UpdateTreatmentOptions();
    EXPECT_TRUE(scheduler.PreRunKept());
    EXPECT_FALSE(steps.treatmentsChecked);
    EXPECT_FALSE(steps.ba1Open);
    EXPECT_TRUE(steps.messages.empty());
}

}  // namespace
}  // namespace kvr
