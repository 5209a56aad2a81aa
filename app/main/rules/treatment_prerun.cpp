#include "treatment_prerun.h"

#include "plot_record.h"
#include "run_record.h"
#include "treatment_options.h"
#include "yield_table_reader.h"

namespace kvr {
namespace {

// The stand of steps 1 to 6 as the model reads it, without the treatment fields.
std::string StandKey(std::string_view model, PlotRecord record) {
    for (PlotField f : {PlotField::T1Age, PlotField::T2Age, PlotField::T1DBH, PlotField::T2DBH,
                        PlotField::T1IBA, PlotField::T2IBA, PlotField::ISD}) {
        record[f].clear();
    }
    return std::string(model) + '\t' + record.Text();
}

}  // namespace

void TreatmentPreRun::Fail(const std::string& message, const std::string& standKey) {
    modelFailed_ = true;
    failureMessage_ = message;
    host_.SetTreatmentsChecked(true);
    std::string failure = standKey + '\n' + message;
    if (failure == shownFailure_) return;
    shownFailure_ = std::move(failure);
    failureShown_ = true;
    host_.ReportModelFailure(message);
}

void TreatmentPreRun::UpdateTreatmentOptions() {
    modelFailed_ = false;
    judged_ = false;
    failureShown_ = false;
    failureMessage_.clear();
    if (host_.AdvancedMode()) {
        host_.OpenAllTreatmentInputs();
        host_.SetTreatmentsChecked(true);
        judged_ = true;
        return;
    }
    if (!scheduler_.AskPreRun(runner_.Running())) return;

    // Every way out releases the treatment-box lock, so Age1, DBH1 and Age2 never stay deaf
    // to typing after a check or a model run failed.
    if (!host_.RefreshAndValidateStep6()) {
        host_.SetTreatmentsChecked(true);
        return;
    }
    host_.GetStep6();
    // No model runs on a stand that the steps would refuse (a hand-edited run file, a class
    // lost with a new species): the treatment inputs stay as they are until it passes.
    if (!host_.ValidateStand()) {
        host_.SetTreatmentsChecked(true);
        return;
    }

    const TreatmentTimingInputs inputs = host_.TimingInputs();
    const PreRunTiming timing =
        ReadPreRunTiming(inputs.byAgeSelected, inputs.byDbhSelected, inputs.age1Text,
                         inputs.dbh1Text, inputs.age2Enabled, inputs.age2Text);
    TreatmentScan scan;
    if (HasUsableTreatment1Time(timing)) {
        const RunDefinition& definition = host_.Definition();
        const std::optional<Units> unitSystem = host_.UnitSystem();
        const std::optional<ModelKind> modelType = definition.ModelType;
        const std::string_view model = ModelNameFor(modelType);
        const PlotRecord record = BuildRunRecord(definition, unitSystem);
        const StandTableOutcome outcome = RunStandTable(runner_, model, record, /*hidden=*/true);
        if (outcome.busy) {
            scheduler_.AskPreRun(true);
            return;
        }
        if (!outcome.table) {
            Fail(outcome.failureMessage, StandKey(model, record));
            return;
        }
        shownFailure_.clear();
        scan = ScanTreatmentRows(*outcome.table, timing,
                                 ThresholdsFor(modelType, unitSystem, timing.t1Age == -1));
        if (scan.stemsText) host_.SetStemsText(*scan.stemsText);
    }
    if (host_.Definition().IsPlantation) scan.precommercialPossible = false;

    host_.SetCommercialOpen(scan.commercialPossible);
    host_.SetPrecommercialOpen(scan.precommercialPossible);
    bool treatment2Allowed = false;
    if (scan.commercialPossible || scan.precommercialPossible) {
        treatment2Allowed = host_.ValidateTreatment1();
    }
    host_.SetTreatment2AgeOpen(treatment2Allowed);
    host_.SetTreatment2ReductionOpen(scan.treatment2Possible);
    host_.SetTreatmentsChecked(true);
    judged_ = true;
}

}  // namespace kvr
