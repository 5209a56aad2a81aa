/*
 * Decides which step 7 treatment inputs to open by running the growth model once, hidden, on the
 * stand as defined so far, then scanning its yield table against the chosen treatment timing.
 * UpdateTreatmentOptions works through three helpers: a host that holds the controls and the
 * definition, a scheduler that decides whether a pre-run may start now, and a runner that starts
 * the model. In advanced mode no model runs and every input opens. Once the scheduler admits the
 * pre-run, every way out marks the treatments as checked, except a busy runner, which is handed
 * back to the scheduler.
 */
#include "treatment_prerun.h"

#include "plot_record.h"
#include "run_record.h"
#include "treatment_options.h"
#include "yield_table_reader.h"

namespace kvr {

void TreatmentPreRun::UpdateTreatmentOptions() {
    // Cleared on every call, so a failure from an earlier pre-run does not outlive a later one;
    // only the two failure paths below set it again.
    modelFailed_ = false;
    if (host_.AdvancedMode()) {
        host_.OpenAllTreatmentInputs();
        host_.SetTreatmentsChecked(true);
        return;
    }
    // The scheduler is told whether the runner is busy; when it declines, the method returns
    // without touching any control.
    if (!scheduler_.AskPreRun(runner_.Running())) return;

    // Every way out releases the treatment-box lock, so Age1, DBH1 and Age2 never stay deaf
    // to typing after a check or a model run failed.
    if (!host_.RefreshAndValidateStep6()) {
        host_.SetTreatmentsChecked(true);
        return;
    }
    host_.GetStep6();

    const TreatmentTimingInputs inputs = host_.TimingInputs();
    const PreRunTiming timing =
        ReadPreRunTiming(inputs.byAgeSelected, inputs.byDbhSelected, inputs.age1Text,
                         inputs.dbh1Text, inputs.age2Enabled, inputs.age2Text);
    TreatmentScan scan;
    if (HasUsableTreatment1Time(timing)) {
        const RunDefinition& definition = host_.Definition();
        const std::string unitSystem = host_.UnitSystem();
        const std::string modelType = definition.ModelType;
        const std::string_view model = ModelNameFor(modelType);
        const std::string line =
            ModelInputLine("0", BuildRunRecord(definition, unitSystem));
        // When no usable first treatment time exists, the model is not started and the scan keeps
        // its default flags.
        const ModelRunOutcome outcome = runner_.RunSingle(model, line, /*hidden=*/true);
        if (outcome.busy) {
            // The runner was busy, so the pre-run is asked for again as busy; the controls keep
            // their state and are not marked checked.
            scheduler_.AskPreRun(true);
            return;
        }
        // Counts every run that started, whether it succeeded or failed.
        ++modelRunsStarted_;
        if (!outcome.ok) {
            modelFailed_ = true;
            host_.SetTreatmentsChecked(true);
            host_.ReportModelFailure(outcome.failureMessage);
            return;
        }
        const YieldTableRead read = ParseYieldTable(outcome.output);
        if (!read.table) {
            modelFailed_ = true;
            host_.SetTreatmentsChecked(true);
            host_.ReportModelFailure(YieldTableProblemText(read.problem, model));
            return;
        }
        // The thresholds are chosen from the model type, the unit system and whether t1Age is -1.
        scan = ScanTreatmentRows(*read.table, timing,
                                 ThresholdsFor(modelType, unitSystem, timing.t1Age == -1));
        if (scan.stemsText) host_.SetStemsText(*scan.stemsText);
    }
    // A plantation never offers a precommercial treatment, whatever the yield table shows.
    if (host_.Definition().IsPlantation) scan.precommercialPossible = false;

    host_.SetCommercialOpen(scan.commercialPossible);
    host_.SetPrecommercialOpen(scan.precommercialPossible);
    bool treatment2Allowed = false;
    if (scan.commercialPossible || scan.precommercialPossible) {
        // The second age opens only when some first treatment is possible and ValidateTreatment1
        // accepts the first treatment's entries.
        treatment2Allowed = host_.ValidateTreatment1();
    }
    host_.SetTreatment2AgeOpen(treatment2Allowed);
    // The second reduction follows the scan alone, independent of whether the second age opened.
    host_.SetTreatment2ReductionOpen(scan.treatment2Possible);
    host_.SetTreatmentsChecked(true);
}

}  // namespace kvr
