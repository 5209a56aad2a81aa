#include "single_run.h"

#include "exchange_files.h"
#include "plot_record.h"
#include "run_record.h"
#include "run_title.h"

namespace kvr {

SingleRunDisplay MakeSingleRunDisplay(const RunDefinition& definition, std::optional<Units> unitSystem,
                                      std::string_view speciesSummary, bool metricOption,
                                      const YieldTableValues& table) {
    YieldTableTexts texts = SingleRunTableTexts(table);
    SingleRunDisplay display;
    display.title = RunTitle(definition, unitSystem, speciesSummary, metricOption);
    display.ytbhLabel = YtbhLabelText(texts.ytbh);
    display.ytbhValue = texts.ytbh;
    display.paramLine = RunParamLine(definition.ModelType, BuildRunRecord(definition, unitSystem));
    // The graph titles take the imperial wording for any unit system other than metric.
    display.unitSystem = unitSystem.value_or(Units::Imperial);
    display.species = std::string(speciesSummary);
    display.rows = std::move(texts.rows);
    return display;
}

void SingleRun::RunClick() {
    if (!scheduler_.AskRun(runner_.Running())) return;

    if (!JudgeStand(/*modelNeeded=*/true)) return;
    host_.EnableAllStepsAndCollect();
    if (host_.ApplyMode()) {
        host_.ApplyToBatch();
        return;
    }

    // A click that came during the pre-run's model run was kept; this run must not start
    // while another one (a batch run) holds the exchange files either.
    if (runner_.Running()) {
        scheduler_.AskRun(true);
        return;
    }
    // The display describes the stand that was run, whatever is edited while the model runs.
    const RunDefinition definition = host_.Definition();
    const std::optional<Units> unitSystem = host_.UnitSystem();
    const std::string speciesSummary = host_.SpeciesSummary();
    const bool metricOption = host_.MetricOptionOn();
    const std::string_view model = ModelNameFor(definition.ModelType);
    const StandTableOutcome outcome =
        RunStandTable(runner_, model, BuildRunRecord(definition, unitSystem), /*hidden=*/false);
    if (outcome.busy) {
        scheduler_.AskRun(true);
        return;
    }
    // A refused stand is said, never shown as a result.
    if (outcome.refused) {
        host_.ReportModelFailure(StandRefusedMessage(
            model, RunTitle(definition, unitSystem, speciesSummary, metricOption), outcome.refusalReason));
        return;
    }
    if (!outcome.table) {
        host_.ReportModelFailure(outcome.failureMessage);
        return;
    }
    results_.ShowSingleRun(
        MakeSingleRunDisplay(definition, unitSystem, speciesSummary, metricOption, *outcome.table));
}

bool SingleRun::JudgeStand(bool modelNeeded) {
    host_.RefreshStep7();
    host_.ClearErrFlag();
    preRun_.UpdateTreatmentOptions();
    // A run would only fail again. The user hears of the failure once: the pre-run may have
    // kept quiet about a failure it had already shown during typing.
    if (modelNeeded && preRun_.ModelFailed()) {
        if (!preRun_.FailureShown()) host_.ReportModelFailure(preRun_.FailureMessage());
        return false;
    }
    if (!host_.ValidateSteps()) {
        host_.ShowInputError();
        return false;
    }
    if (modelNeeded) {
        if (std::optional<std::string> problem = RunRecordReadingProblem(host_.CollectedRecord())) {
            host_.ShowRecordError(*problem);
            return false;
        }
    }
    return true;
}

void SingleRun::RunDueWork() {
    while (!runner_.Running()) {
        switch (scheduler_.TakeDue()) {
            case ModelRunScheduler::Due::Nothing:
                return;
            case ModelRunScheduler::Due::Run:
                RunClick();
                break;
            case ModelRunScheduler::Due::PreRun:
                preRun_.UpdateTreatmentOptions();
                break;
        }
    }
}

}  // namespace kvr
