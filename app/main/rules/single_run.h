#pragma once

// `Run_Click`: the treatment pre-run and the step-7 check, then either the Apply of an edited
// batch sequence or one model run in a normal window whose yield table goes to the results
// window. A failed model run, an unreadable table or a stand the model refused to simulate is
// reported and leaves the results window as it was.

#include <array>
#include <string>
#include <vector>

#include "model_run_scheduler.h"
#include "model_runner.h"
#include "plot_record.h"
#include "run_definition.h"
#include "treatment_prerun.h"
#include "yield_table_reader.h"

namespace kvr {

// What the Run button reads and sets in the main window besides the pre-run.
class RunStepsHost {
public:
    virtual ~RunStepsHost() = default;

    virtual void RefreshStep7() = 0;
    // ErrFlag cleared, then the pre-run.
    virtual void ClearErrFlag() = 0;
    // ValidateSteps(7): true when steps 1 to 7 passed.
    virtual bool ValidateSteps() = 0;
    // ShowErrorStep, then ErrMsg in the "Input Error" box.
    virtual void ShowInputError() = 0;
    // The plot record of the stand as GetStep7 would collect it from the steps now.
    virtual PlotRecord CollectedRecord() const = 0;
    // `message` in the "Input Error" box, with no step to show.
    virtual void ShowRecordError(const std::string& message) = 0;
    // EnableSteps(8), GetStep7.
    virtual void EnableAllStepsAndCollect() = 0;
    // The Run button reads "Apply": an edited batch sequence goes back to its list.
    virtual bool ApplyMode() const = 0;
    virtual void ApplyToBatch() = 0;

    virtual const RunDefinition& Definition() const = 0;
    virtual std::optional<Units> UnitSystem() const = 0;
    virtual std::string SpeciesSummary() const = 0;  // Step3_Spec
    virtual bool MetricOptionOn() const = 0;         // choose_Metric

    virtual void ReportModelFailure(const std::string& message) = 0;
};

// One run as the results window shows it.
struct SingleRunDisplay {
    std::string title;
    std::string ytbhLabel;
    std::string ytbhValue;
    std::string paramLine;
    // The run's unit system and step-3 species caption: the graphs of its table are titled
    // with these, whatever the steps show later.
    Units unitSystem = Units::Metric;
    std::string species;
    std::vector<YieldRowTexts> rows;
};

class ResultsDisplay {
public:
    virtual ~ResultsDisplay() = default;
    // Replaces the table, labels and strings, shows the window, enables its graph buttons and
    // copies the whole table to the clipboard.
    virtual void ShowSingleRun(const SingleRunDisplay& run) = 0;
};

// The display of a run from its definition and the model's table.
SingleRunDisplay MakeSingleRunDisplay(const RunDefinition& definition, std::optional<Units> unitSystem,
                                      std::string_view speciesSummary, bool metricOption,
                                      const YieldTableValues& table);

class SingleRun {
public:
    SingleRun(RunStepsHost& host, TreatmentPreRun& preRun, ModelRunner& runner,
              ModelRunScheduler& scheduler, ResultsDisplay& results)
        : host_(host), preRun_(preRun), runner_(runner), scheduler_(scheduler), results_(results) {}

    // `Run_Click`. While a model runs the click is kept and carried out once it has ended.
    void RunClick();

    // The one judgement of the stand for Run, Save and Append To Batch: step 7 collected as
    // typed, the pre-run brought up to date on it, then steps 1 to 7 checked on the options it
    // left; a refusal is shown with its step. When the pre-run's model run failed, a stand
    // that needs a model (to run, or to run in a batch) is refused and the failure told once;
    // a stand to be saved is judged on the options as they are. A stand that needs a model is
    // also refused when the model would misread its record (advanced mode checks nothing
    // else). True when the stand passes.
    bool JudgeStand(bool modelNeeded);

    // Carries out what was kept while a model ran; call once no model runs.
    void RunDueWork();

private:
    RunStepsHost& host_;
    TreatmentPreRun& preRun_;
    ModelRunner& runner_;
    ModelRunScheduler& scheduler_;
    ResultsDisplay& results_;
};

}  // namespace kvr
