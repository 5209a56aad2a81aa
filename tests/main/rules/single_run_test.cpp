/*
 * Tests SingleRun's Run click against the recording hosts. The click checks the steps, builds the
 * record, and refuses one the model would misread. Then it runs the hidden pre-run if a treatment
 * time is set, runs the model in a normal window, and hands the parsed table and a title to the
 * results window. A click made while a model runs is kept by the shared ModelRunScheduler and done
 * later by RunDueWork. Every test gets a fresh RunFixture, so calls, logs and queued outcomes
 * start empty.
 */
#include "single_run.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fake_main_window.h"
#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::FakeModelRunner;
using test::FakeResults;
using test::FakeSteps;

// Model output for three ages with 8 years to breast height. The 8 comes back as ytbhValue, and
// each tuple becomes one results row.
const std::string kOutput = test::YieldOutputText(
    8, {{5, 0.5, 0, 9000, 1.2}, {10, 3.1, 0, 6000, 3.5}, {15, 7.4, 10.1, 4000, 6.8}});

struct RunFixture : ::testing::Test {
    FakeSteps steps;
    FakeModelRunner runner;
    ModelRunScheduler scheduler;
    FakeResults results;
    // These members are declared after the objects they refer to, because members are built in
    // declaration order.
    TreatmentPreRun preRun{steps, runner, scheduler};
    SingleRun run{steps, preRun, runner, scheduler, results};

    RunFixture() {
        runner.output = kOutput;
        test::DefineRedSpruce(steps, "");
    }
};

TEST_F(RunFixture, WithoutATreatmentTimeRunsTheModelOnceInANormalWindow) {
    run.RunClick();
    ASSERT_EQ(runner.calls.size(), 1u);
    EXPECT_FALSE(runner.calls[0].hidden);
    // The model's input line is "0", a TAB, the plot record, and a CR LF. The shown paramLine has
    // S in place of the line end and keeps the trailing TAB.
    EXPECT_EQ(runner.calls[0].inputLine,
              "0\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t\r\n");
    ASSERT_EQ(results.shown.size(), 1u);
    const SingleRunDisplay& shown = results.shown[0];
    EXPECT_EQ(shown.title, "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
    EXPECT_EQ(shown.ytbhLabel, "8 Years from Stump to Breast Height");
    EXPECT_EQ(shown.ytbhValue, "8");
    EXPECT_EQ(shown.unitSystem, Units::Metric);
    EXPECT_EQ(shown.species, "Red Spruce");
    EXPECT_EQ(shown.paramLine,
              "0\tS\tY\tY\tRS\t6\t0.0\t1\t0.0\t0.0\t70\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t0.0\t80\t");
    ASSERT_EQ(shown.rows.size(), 3u);
    EXPECT_EQ(shown.rows[2][0], "15");
    // Row 3, column 3 is "10.1", the third value of the output's third tuple.
    EXPECT_EQ(shown.rows[2][2], "10.1");
}

TEST_F(RunFixture, WithATreatmentTimeThePreRunComesFirst) {
    steps.timing.age1Text = "10";
    run.RunClick();
    ASSERT_EQ(runner.calls.size(), 2u);
    // The pre-run's model runs hidden, and only the real run shows its window.
    EXPECT_TRUE(runner.calls[0].hidden);
    EXPECT_FALSE(runner.calls[1].hidden);
    EXPECT_EQ(results.shown.size(), 1u);
}

TEST_F(RunFixture, AFailedCheckOfTheStepsShowsInputErrorAndRunsNothing) {
    steps.stepsValid = false;
    run.RunClick();
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_TRUE(results.shown.empty());
    EXPECT_EQ(steps.log.back(), "Input Error");
}

TEST_F(RunFixture, ApplyModeGoesBackToTheBatchWithoutAModel) {
    steps.apply = true;
    run.RunClick();
    EXPECT_TRUE(runner.calls.empty());
    EXPECT_EQ(steps.log.back(), "Apply");
    EXPECT_TRUE(results.shown.empty());
}

// A record the model would misread (advanced mode lets a stand without a species through the
// steps) is refused with the field named, before a run and before an edited sequence goes back
// to its batch file.
TEST_F(RunFixture, ARecordTheModelWouldMisreadIsRefusedBeforeRunAndApply) {
    steps.advanced = true;
    steps.definition.SpeciesName.clear();
    // Both paths refuse the record: the run and the apply to the batch.
    for (const bool apply : {false, true}) {
        steps.apply = apply;
        steps.log.clear();
        run.RunClick();
        EXPECT_TRUE(runner.calls.empty());
        EXPECT_TRUE(results.shown.empty());
        ASSERT_FALSE(steps.log.empty());
        EXPECT_EQ(steps.log.back(), "Input Error: This stand cannot be run: its field SPEC is empty.");
        // Apply is never reached, so the edited sequence does not go back to the batch file.
        EXPECT_EQ(std::count(steps.log.begin(), steps.log.end(), "Apply"), 0);
    }
}

// A model that fails or leaves an unusable table is reported and the results window keeps
// what it showed.
TEST_F(RunFixture, AFailedModelRunOrTableShowsNoResult) {
    struct Case {
        const char* what;
        ModelRunOutcome outcome;
    };
    const Case cases[] = {
        {"model failed", {false, {}, "The softwood model SWKVR ended with status 1."}},
        {"no output", {true, "", {}}},
        {"truncated output", {true, kOutput.substr(0, kOutput.size() - 50), {}}},
        {"garbled output", {true, "\x7f" "ELF\x02\x01", {}}},
    };
    for (const Case& c : cases) {
        steps.messages.clear();
        runner.outcomes.push_back(c.outcome);
        run.RunClick();
        EXPECT_TRUE(results.shown.empty()) << c.what;
        ASSERT_EQ(steps.messages.size(), 1u) << c.what;
        // Every message names SWKVR, whether it comes from the runner or from the table check.
        EXPECT_NE(steps.messages[0].find("SWKVR"), std::string::npos) << c.what;
    }
}

TEST_F(RunFixture, AFailedPreRunIsReportedOnceAndStartsNoRun) {
    steps.timing.age1Text = "10";
    // Only the first run fails. The runs of the next click fall back to the default output.
    runner.outcomes.push_back({false, {}, "The softwood model SWKVR failed (exit status 1)."});
    run.RunClick();
    EXPECT_EQ(runner.calls.size(), 1u);
    EXPECT_EQ(steps.messages.size(), 1u);
    EXPECT_TRUE(results.shown.empty());
    // The next click, with the model mended, runs.
    run.RunClick();
    // Three calls in total: the failed pre-run, then the second click's pre-run and its run.
    EXPECT_EQ(runner.calls.size(), 3u);
    EXPECT_EQ(results.shown.size(), 1u);
}

// A failure that the pre-run has shown during typing, and keeps quiet about since, is still
// reported by Run, once.
TEST_F(RunFixture, RunReportsAFailureThePreRunKeptQuietAbout) {
    const ModelRunOutcome missing{false, {}, "The softwood model SWKVR could not be started."};
    steps.timing.age1Text = "10";
    // Three failures are queued: two are used by the typing, and the third by Run's own pre-run.
    runner.outcomes = {missing, missing, missing};
    preRun.UpdateTreatmentOptions();  // typing in Age1
    steps.timing.age1Text = "12";
    preRun.UpdateTreatmentOptions();
    // The second typing failure repeats the first and is not shown again.
    ASSERT_EQ(steps.messages.size(), 1u);
    run.RunClick();
    ASSERT_EQ(steps.messages.size(), 2u);
    EXPECT_EQ(steps.messages[1], missing.failureMessage);
    // Run's pre-run failed, so its visible model never started: two typing runs plus one pre-run.
    EXPECT_EQ(runner.calls.size(), 3u);  // the pre-run's model only
    EXPECT_TRUE(results.shown.empty());
}

TEST_F(RunFixture, AClickDuringAModelRunWaitsForItAndNeverOverlaps) {
    steps.timing.age1Text = "10";
    int clicks = 0;
    runner.whileRunning = [&] {
        // The nested click comes while running is true, so the scheduler keeps it instead of
        // starting it. The counter stops each later run from clicking again.
        if (clicks++ == 0) run.RunClick();  // a second click during the pre-run's model
    };
    run.RunClick();
    // The first click's pre-run and run only; the kept click has not run yet.
    EXPECT_EQ(runner.calls.size(), 2u);
    EXPECT_TRUE(scheduler.RunKept());
    runner.whileRunning = nullptr;
    // RunDueWork carries out the kept click, which does its own pre-run and run.
    run.RunDueWork();
    EXPECT_EQ(runner.calls.size(), 4u);  // the kept click: its pre-run and its run
    EXPECT_EQ(results.shown.size(), 2u);
    EXPECT_FALSE(scheduler.RunKept());
}

TEST_F(RunFixture, TheResultDescribesTheStandThatRanNotLaterEdits) {
    runner.whileRunning = [&] {
        // Edits made while the model runs must not reach the title, which describes the definition
        // that was sent.
        steps.definition.SpeciesName = "Balsam Fir";
        steps.unit = Units::Imperial;
    };
    run.RunClick();
    ASSERT_EQ(results.shown.size(), 1u);
    EXPECT_EQ(results.shown[0].title,
              "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric");
}

}  // namespace
}  // namespace kvr
