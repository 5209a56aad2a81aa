#include "treatment_prerun.h"

#include "model_range.h"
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

bool SameTiming(const TreatmentTimingInputs& a, const TreatmentTimingInputs& b) {
    return a.byAgeSelected == b.byAgeSelected && a.byDbhSelected == b.byDbhSelected &&
           a.age1Text == b.age1Text && a.dbh1Text == b.dbh1Text && a.age2Enabled == b.age2Enabled &&
           a.age2Text == b.age2Text;
}

std::size_t Index(TreatmentBox box) { return static_cast<std::size_t>(box); }

bool IsTreatmentField(PlotField field) {
    return field >= PlotField::T1Age && field <= PlotField::ISD;
}

// The record the pre-run sends the model: a treatment value that the models would refuse (a
// spacing of 12 m typed for 1.2 m, a removal of the whole basal area) is left out, as none:
// the stand up to the treatment times is the same without it, and the steps judge the value
// with their own range. The model never sees it, and its refusal never closes a box.
PlotRecord PreRunRecord(PlotRecord record) {
    for (std::size_t left = kPlotFieldCount; left > 0; --left) {
        const std::optional<ModelRangeValues> values = ModelRangeValuesOf(record);
        const std::optional<PlotField> outside = values ? FieldOutsideModelRange(*values) : std::nullopt;
        if (!outside || !IsTreatmentField(*outside)) break;
        record[*outside] = "0.0";
    }
    return record;
}

}  // namespace

void EmptiedTreatmentValues::Remember(TreatmentBox box, const std::string& text) {
    if (!text.empty() && !(refused_ && refused_(box, text))) values_[Index(box)] = text;
}

std::optional<std::string> EmptiedTreatmentValues::Remembered(TreatmentBox box) const {
    return values_[Index(box)];
}

void EmptiedTreatmentValues::Forget(TreatmentBox box) { values_[Index(box)].reset(); }

void EmptiedTreatmentValues::ForgetAll() {
    for (auto& value : values_) value.reset();
}

void TreatmentPreRun::PutBackRemembered() {
    // Every value put back is forgotten, so this ends; the bound guards against stands whose
    // nested pre-runs would close and open the same boxes in turn.
    for (std::size_t round = 0; round < 2 * kTreatmentBoxes.size(); ++round) {
        bool putBack = false;
        for (TreatmentBox box : kTreatmentBoxes) {
            const std::optional<std::string> value = emptied_.Remembered(box);
            if (!value || !host_.TreatmentBoxOpen(box)) continue;
            emptied_.Forget(box);
            // A value typed or loaded since then stands.
            if (!host_.TreatmentText(box).empty()) continue;
            host_.PutBackTreatmentText(box, *value);
            putBack = true;
            break;
        }
        if (!putBack) return;
    }
}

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
    ++depth_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    modelFailed_ = false;
    judged_ = false;
    failureShown_ = false;
    failureMessage_.clear();
    if (host_.AdvancedMode()) {
        host_.OpenAllTreatmentInputs();
        judged_ = true;
        host_.SetTreatmentsChecked(true);
        return;
    }
    if (!scheduler_.AskPreRun(runner_.Running())) return;

    // Every way out marks the treatments checked, also after a check or a model run failed.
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
        const StandTableOutcome outcome = RunStandTable(runner_, model, PreRunRecord(record), /*hidden=*/true);
        if (outcome.busy) {
            scheduler_.AskPreRun(true);
            return;
        }
        // Typing goes on while the model runs: a table for times or a stand no longer shown
        // would close boxes that the values now shown allow.
        if (!SameTiming(inputs, host_.TimingInputs()) ||
            BuildRunRecord(host_.Definition(), host_.UnitSystem()).Text() != record.Text()) {
            scheduler_.AskPreRun(true);
            return;
        }
        // A refused stand's table is no stand to read the treatments from.
        if (outcome.refused) {
            Fail(StandRefusedMessage(model, "", outcome.refusalReason), StandKey(model, record));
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

    if (!scan.commercialPossible) Remember(TreatmentBox::Reduction1);
    host_.SetCommercialOpen(scan.commercialPossible);
    if (!scan.precommercialPossible) Remember(TreatmentBox::Spacing);
    host_.SetPrecommercialOpen(scan.precommercialPossible);
    bool treatment2Allowed = false;
    if (scan.commercialPossible || scan.precommercialPossible) {
        treatment2Allowed = host_.ValidateTreatment1();
    }
    if (!treatment2Allowed) {
        Remember(TreatmentBox::Age2);
        Remember(TreatmentBox::Reduction2);
    }
    host_.SetTreatment2AgeOpen(treatment2Allowed);
    // The reduction of treatment 2 belongs to its age: it is never open while the age is closed.
    host_.SetTreatment2ReductionOpen(treatment2Allowed && scan.treatment2Possible);
    judged_ = true;
    host_.SetTreatmentsChecked(true);
    if (depth_ == 1) PutBackRemembered();
}

}  // namespace kvr
