/*
 * Checks each step of the input snapshot against its rules and writes the first failure into the
 * shared result. Each check starts with Begin, which clears the flag and message and stops in
 * advanced mode; Fail records the message, the flag and the step. Values fixed by earlier steps,
 * such as the model type, the unit system and the rotation, come from the definition as last
 * collected, so the collecting chain must already have run for those steps. ValidateSteps chains
 * the checks in step order and skips the rest once one fails.
 */
#include "step_validation.h"

#include "number_text.h"
#include "species_sites.h"
#include "stand_checks.h"
#include "step_values.h"

namespace kvr {
namespace {

// Starts a check: clears the result; true when the rules are to be tried.
bool Begin(const ValidationContext& ctx, ValidationResult& result) {
    result.ErrFlag = false;
    result.ErrMsg.clear();
    return !ctx.advancedMode;
}

void Fail(ValidationResult& result, std::int16_t step, std::string message) {
    result.ErrFlag = true;
    result.ErrMsg = std::move(message);
    result.ErrStep = step;
}

// True when both options or neither are on, the two ways a pair of option buttons can be wrong.
bool NotExactlyOne(bool a, bool b) { return a == b; }

bool IsMetric(const ValidationContext& ctx) { return ctx.unitSystem == Units::Metric; }

bool IsSoftwood(const ValidationContext& ctx) { return ctx.definition.ModelType == ModelKind::Softwood; }
bool IsHardwood(const ValidationContext& ctx) { return ctx.definition.ModelType == ModelKind::Hardwood; }

// Pairs the value with whether the box holds any text, so an empty box can be told apart from one
// holding zero.
TreatmentEntry Entry(const std::string& text) { return {ValueOf(text), !text.empty()}; }

// Step 7's boxes, and what it reads of the definition as last collected, as the stand rules
// take them.
StandValues TreatmentValues(const StepInputs& in, const ValidationContext& ctx) {
    const RunDefinition& def = ctx.definition;
    StandValues s;
    s.model = def.ModelType;
    s.softwoodOption = in.softwood;
    s.metric = IsMetric(ctx);
    s.speciesName = in.speciesCaption;
    // The rotation comes from the collected definition, and the species from the step 3 caption
    // rather than the list selection.
    s.rotationAge = def.RotAge;
    s.rotationDBH = def.RotDBH;
    s.t1Age = Entry(in.age1);
    s.t1DBH = Entry(in.dbh1);
    s.t1Reduction = Entry(in.ba1);
    s.t1Spacing = Entry(in.spacing);
    s.t2Age = Entry(in.age2);
    s.t2Reduction = Entry(in.ba2);
    return s;
}

// What the pre-run left open in step 7.
TreatmentChoices OpenTreatments(const StepInputs& in) {
    TreatmentChoices c;
    // Whether each treatment box is enabled stands for whether the pre-run left that option
    // available.
    c.commercial = in.ba1Enabled;
    c.precommercial = in.spacingEnabled;
    c.treatment2 = in.ba2Enabled;
    c.stems = ValueOf(in.stemsAtTreatment1);
    return c;
}

}  // namespace

void ValidateStep1(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    // The wood type is checked first; the measurement system is checked only once the wood type
    // passes.
    if (NotExactlyOne(in.softwood, in.hardwood))
        Fail(result, 1, "Please select exactly one wood type to model");
    else if (NotExactlyOne(in.metric, in.imperial))
        Fail(result, 1, "Please select exactly one measurement system");
}

RegenerationReset ValidateStep2(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    RegenerationReset reset;
    if (!Begin(ctx, result)) return reset;
    // This branch never fails; it only reports which controls the window must set back.
    if (IsHardwood(ctx)) {
        // Hardwood stands are always naturally regenerated.
        reset.switchToNatural = in.plantation || !in.natural;
        reset.emptySpacings = !in.spacingX.empty() || !in.spacingY.empty();
        return reset;
    }
    if (NotExactlyOne(in.natural, in.plantation)) {
        Fail(result, 2, "Please select select either Plantation or Natural Regeneration");
        return reset;
    }
    // Natural regeneration needs no spacing, so it passes here.
    if (in.natural) return reset;
    // Empty boxes are caught before their values are checked. PlantationSpacingProblem returns an
    // empty message when the spacings are allowed.
    if (in.spacingX.empty() || in.spacingY.empty()) {
        Fail(result, 2, "Please enter a spacing value for both dimensions");
        return reset;
    }
    if (std::string message = PlantationSpacingProblem(IsMetric(ctx), ValueOf(in.spacingX), ValueOf(in.spacingY));
        !message.empty())
        Fail(result, 2, message);
    return reset;
}

void ValidateStep3(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    if (!in.speciesSelected) Fail(result, 3, std::string(kNoSpeciesText));
}

void ValidateStep4(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    if (NotExactlyOne(in.landCap, in.siteIndex)) {
        Fail(result, 4, "Please select a Land Capability Index or enter a Site Index");
        return;
    }
    // Land Capability only needs a class to be selected; the class's value is not checked here.
    if (in.landCap) {
        if (!in.classSelected) Fail(result, 4, std::string(kNoLandCapClassText));
        return;
    }
    if (in.site.empty()) {
        Fail(result, 4, "Please enter a Site Index");
        return;
    }
    // The species' site limits are looked up by the collected model type and the step 3 caption.
    const SpeciesSite& site = SiteOfCaption(IsSoftwood(ctx), in.speciesCaption);
    if (std::string message = SiteIndexProblem(site, IsMetric(ctx), ValueOf(in.site)); !message.empty())
        Fail(result, 4, message);
}

void ValidateStep5(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    if (in.stocking.empty())
        Fail(result, 5, "Please enter a Stocking Index between 1% and 100%");
    else if (std::string message = StockingProblem(ValueOf(in.stocking)); !message.empty())
        Fail(result, 5, message);
}

void ValidateStep6(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    // A hardwood stand runs to a rotation age only: its step shows the age box alone, whatever
    // a loaded run file or an edited sequence chose.
    const bool byAge = in.byRotAge || IsHardwood(ctx);
    // For hardwood, byAge is true and byDBH false, so the pair check cannot fail and the age
    // branch always runs.
    const bool byDBH = in.byRotDBH && !IsHardwood(ctx);
    if (NotExactlyOne(byAge, byDBH)) {
        Fail(result, 6, "Please enter simulation length in terms of an age or a DBH");
    } else if (byAge) {
        if (in.rotAge.empty())
            Fail(result, 6, "Please enter a Rotation Age");
        else if (std::string message = RotationAgeProblem(ValueOf(in.rotAge)); !message.empty())
            Fail(result, 6, message);
    } else if (in.rotDBH.empty()) {
        Fail(result, 6, "Please enter a Rotation DBH");
    } else if (std::string message = RotationDBHProblem(IsMetric(ctx), ValueOf(in.rotDBH)); !message.empty()) {
        Fail(result, 6, message);
    }
}

void ValidateStep7(const StepInputs& in, const ValidationContext& ctx, std::int16_t mode, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    // Mode 1 is passed to TreatmentProblem as its flag. A failure carries its own step, which may
    // be a step other than 7.
    if (std::optional<StandProblem> problem = TreatmentProblem(TreatmentValues(in, ctx), OpenTreatments(in), mode == 1))
        Fail(result, problem->step, std::move(problem->message));
}

RegenerationReset ValidateSteps(std::int16_t n, const StepInputs& in, const ValidationContext& ctx,
                                ValidationResult& result) {
    RegenerationReset reset;
    // Only the flag is cleared here; each check clears the message itself.
    result.ErrFlag = false;
    if (ctx.advancedMode) return reset;
    if (n >= 1 && !result.ErrFlag) ValidateStep1(in, ctx, result);
    // The reset from step 2 is kept even when a later step fails. It stays empty when n is below
    // 2.
    if (n >= 2 && !result.ErrFlag) reset = ValidateStep2(in, ctx, result);
    if (n >= 3 && !result.ErrFlag) ValidateStep3(in, ctx, result);
    if (n >= 4 && !result.ErrFlag) ValidateStep4(in, ctx, result);
    if (n >= 5 && !result.ErrFlag) ValidateStep5(in, ctx, result);
    if (n >= 6 && !result.ErrFlag) ValidateStep6(in, ctx, result);
    // ValidateSteps always checks step 7 in full, with mode 0. An n above 7 checks all seven
    // steps, and an n below 1 checks none.
    if (n >= 7 && !result.ErrFlag) ValidateStep7(in, ctx, 0, result);
    return reset;
}

}  // namespace kvr
