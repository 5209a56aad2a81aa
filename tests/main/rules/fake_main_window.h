/*
 * Each class takes one interface that TreatmentPreRun and SingleRun call, and answers from public
 * fields that a test sets beforehand. Each keeps what it was asked, for the test to read
 * afterwards. FakeModelRunner keeps every call and returns queued outcomes first. FakeSteps adds
 * the names of the steps' actions to log in the order they happen, and it holds the treatment box
 * texts and open flags that the pre-run reads and writes. The std::function hooks let a test act
 * during a model run, or as a box opens, closes or gets its text back.
 */
#pragma once

// Recording fakes of the main window's steps, the model-run service and the results window,
// for the pre-run and Run button logic without a display.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model_runner.h"
#include "run_record.h"
#include "single_run.h"
#include "treatment_prerun.h"

namespace kvr::test {

// Nothing is run. The class only records the call and marks itself running around whileRunning, so
// code the hook calls sees the state a window has during a real model run.
class FakeModelRunner : public ModelRunner {
public:
    struct Call {
        std::string model;
        std::string inputLine;
        bool hidden;
    };

    bool Running() const override { return running; }

    ModelRunOutcome RunSingle(std::string_view model, std::string_view line, bool hidden) override {
        // An overlapping run fails the test, and the call is still recorded. For example, a nested
        // RunSingle started from whileRunning would trip this check.
        EXPECT_FALSE(running) << "a second model run started while one was running";
        calls.push_back({std::string(model), std::string(line), hidden});
        // running is true only while whileRunning executes, so Running() answers true to anything
        // called from the hook and false again once the call returns.
        running = true;
        // What happens in the window while the model runs.
        if (whileRunning) whileRunning();
        running = false;
        // With nothing queued, every run succeeds with output and an empty third member, which is
        // the failure message.
        if (outcomes.empty()) return {true, output, {}};
        // Queued outcomes are used first in, first out, one per call. A test can make one run fail
        // and let the next ones fall back to output.
        ModelRunOutcome o = outcomes.front();
        outcomes.pop_front();
        return o;
    }

    bool running = false;
    std::string output;                    // the output of every run without a queued outcome
    std::deque<ModelRunOutcome> outcomes;  // outcomes of the next runs
    std::function<void()> whileRunning;
    std::vector<Call> calls;
};

// One object serves both host interfaces, so the pre-run and the Run logic read the same
// definition, unit and treatment texts, and add to the same log.
class FakeSteps : public TreatmentStepsHost, public RunStepsHost {
public:
    // TreatmentStepsHost
    bool AdvancedMode() const override { return advanced; }
    void OpenAllTreatmentInputs() override {
        ba1Open = spacingOpen = age2Open = ba2Open = true;
        log.push_back("open all");
    }
    bool RefreshAndValidateStep6() override { return step6Valid; }
    bool ValidateStand() override {
        log.push_back("ValidateSteps(6)");
        return standValid;
    }
    void GetStep6() override { log.push_back("GetStep6"); }
    TreatmentTimingInputs TimingInputs() const override { return timing; }
    const RunDefinition& Definition() const override { return definition; }
    std::optional<Units> UnitSystem() const override { return unit; }
    void SetStemsText(const std::string& text) override { stems = text; }
    void SetCommercialOpen(bool open) override {
        // Closing a box clears its text, and opening keeps whatever text is there; onCommercial is
        // told after the flag changes.
        if (!open) Text(TreatmentBox::Reduction1).clear();
        ba1Open = open;
        if (onCommercial) onCommercial(open);
    }
    void SetPrecommercialOpen(bool open) override {
        if (!open) Text(TreatmentBox::Spacing).clear();
        spacingOpen = open;
    }
    bool ValidateTreatment1() override {
        log.push_back("ValidateStep7(1)");
        return treatment1Valid;
    }
    void SetTreatment2AgeOpen(bool open) override {
        // Closing the second treatment's age also empties the BA2 text, but it leaves ba2Open as
        // it was.
        if (!open) {
            Text(TreatmentBox::Age2).clear();
            Text(TreatmentBox::Reduction2).clear();
        }
        age2Open = open;
    }
    void SetTreatment2ReductionOpen(bool open) override { ba2Open = open; }
    void SetTreatmentsChecked(bool checked) override {
        treatmentsChecked = checked;
        if (onChecked) onChecked(checked);
    }
    void ReportModelFailure(const std::string& message) override { messages.push_back(message); }
    // Indexes texts by the enum's value, so the four TreatmentBox values must map to 0 to 3 in the
    // order of the texts array.
    std::string TreatmentText(TreatmentBox box) const override { return texts[static_cast<std::size_t>(box)]; }
    bool TreatmentBoxOpen(TreatmentBox box) const override {
        switch (box) {
            case TreatmentBox::Reduction1: return ba1Open;
            case TreatmentBox::Spacing: return spacingOpen;
            case TreatmentBox::Age2: return age2Open;
            case TreatmentBox::Reduction2: return ba2Open;
        }
        // Reached only for a value outside the four named boxes.
        return false;
    }
    // Stores the text in its box and adds it to putBack before onPutBack runs, so the hook already
    // sees the new text.
    void PutBackTreatmentText(TreatmentBox box, const std::string& text) override {
        Text(box) = text;
        putBack.push_back(text);
        if (onPutBack) onPutBack(box);
    }
    std::string& Text(TreatmentBox box) { return texts[static_cast<std::size_t>(box)]; }

    // RunStepsHost
    void RefreshStep7() override { log.push_back("RefreshStep7"); }
    void ClearErrFlag() override {}
    bool ValidateSteps() override {
        log.push_back("ValidateSteps(7)");
        return stepsValid;
    }
    void ShowInputError() override { log.push_back("Input Error"); }
    // The record is built straight from definition and unit. A test changes what Run sends by
    // editing those two fields, even while a model runs.
    PlotRecord CollectedRecord() const override { return BuildRunRecord(definition, unit); }
    void ShowRecordError(const std::string& message) override { log.push_back("Input Error: " + message); }
    void EnableAllStepsAndCollect() override { log.push_back("GetStep7"); }
    bool ApplyMode() const override { return apply; }
    void ApplyToBatch() override { log.push_back("Apply"); }
    std::string SpeciesSummary() const override { return definition.SpeciesName; }
    // An empty unit counts as the metric option being off.
    bool MetricOptionOn() const override { return unit == Units::Metric; }

    bool advanced = false;
    bool step6Valid = true;
    bool standValid = true;  // steps 1 to 6
    bool stepsValid = true;  // steps 1 to 7
    bool treatment1Valid = true;
    bool apply = false;
    TreatmentTimingInputs timing;
    RunDefinition definition;
    // Metric by default. This gives the "(SI=17.06m)" and "Unit: Metric" in the titles the Run
    // tests expect.
    std::optional<Units> unit = Units::Metric;

    // Start state of the inputs: everything open, as advanced mode or a reset leaves them.
    bool ba1Open = true, spacingOpen = true, age2Open = true, ba2Open = true;
    bool treatmentsChecked = false;
    std::function<void(bool)> onChecked;
    std::optional<std::string> stems;
    std::function<void(bool)> onCommercial;
    // The texts of BA1, Spacing, Age2 and BA2; the values put back, in order.
    std::array<std::string, 4> texts;
    std::vector<std::string> putBack;
    std::function<void(TreatmentBox)> onPutBack;
    std::vector<std::string> messages;
    std::vector<std::string> log;
};

class FakeResults : public ResultsDisplay {
public:
    void ShowSingleRun(const SingleRunDisplay& run) override { shown.push_back(run); }
    std::vector<SingleRunDisplay> shown;
};

// A metric natural Red Spruce stand on class 6 with rotation age 70 and a first treatment
// timed by age `age1`.
inline void DefineRedSpruce(FakeSteps& steps, const char* age1) {
    steps.definition.ModelType = ModelKind::Softwood;
    steps.definition.SpeciesName = "Red Spruce";
    steps.definition.LandCap = 6;
    steps.definition.Stocking = 80;
    steps.definition.RotAge = 70;
    // With byAgeSelected on and an empty age1Text, the stand has no treatment time, so a Run click
    // runs the model once and no pre-run comes first.
    steps.timing.byAgeSelected = true;
    steps.timing.age1Text = age1;
    steps.timing.age2Enabled = true;
}

}  // namespace kvr::test
