#include "step_validation.h"

#include <cmath>

#include "number_text.h"
#include "species_sites.h"
#include "stand_checks.h"
#include "step_values.h"

namespace kvr {
namespace {

// The spacing to suggest when a spacing leaves more stems than there are: the least one of
// two decimals that passes, so that typing the figure shown is never refused again (the root
// rounded to nearest could lie just below the least spacing that passes).
double SmallestPassingSpacing(double area, double stems) {
    double cents = std::ceil(std::sqrt(area / stems) * 100.0 - 1e-6);
    while (stems < area / ((cents / 100.0) * (cents / 100.0))) cents += 1.0;
    return cents / 100.0;
}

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

bool NotExactlyOne(bool a, bool b) { return a == b; }

bool IsMetric(const ValidationContext& ctx) { return ctx.unitSystem == Units::Metric; }

bool IsSoftwood(const ValidationContext& ctx) { return ctx.definition.ModelType == ModelKind::Softwood; }
bool IsHardwood(const ValidationContext& ctx) { return ctx.definition.ModelType == ModelKind::Hardwood; }

// The precommercial spacing range of treatment 1 (by the wood type option); empty when the
// spacing passes.
std::string SpacingRangeMessage(const StepInputs& in, const ValidationContext& ctx, double s1) {
    return PrecommercialSpacingProblem(in.softwood, IsMetric(ctx), s1);
}

// Phase A: the timing of the treatments against the simulation length. True when it failed.
bool CheckTiming(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    const RunDefinition& def = ctx.definition;
    const double a1 = ValueOf(in.age1), d1 = ValueOf(in.dbh1), a2 = ValueOf(in.age2);
    if (IsSoftwood(ctx)) {
        if (a1 == 0 && d1 == 0) return false;
        if (a1 > def.RotAge || d1 > def.RotDBH) {
            Fail(result, 7, std::string(kTreatment1BeyondRotationText));
            return true;
        }
    } else if (IsHardwood(ctx)) {
        if (a1 == 0) return false;
        if (a1 > def.RotAge) {
            Fail(result, 7, std::string(kTreatment1AgeBeyondRotationText));
            return true;
        }
    } else {
        return false;
    }
    if (in.ba1.empty() && in.spacing.empty() && (in.ba1Enabled || in.spacingEnabled)) {
        Fail(result, 7, std::string(kTreatment1NeedsKindText));
        return true;
    }
    if (!in.ba1Enabled && !in.spacingEnabled) {
        Fail(result, 7, std::string(kTreatment1NoKindText));
        return true;
    }
    if (!in.age2.empty() && a1 > a2) {
        Fail(result, 7, std::string(kTreatment2BeforeTreatment1Text));
        return true;
    }
    if (!in.age2.empty() && a2 > def.RotAge) {
        Fail(result, 7, std::string(kTreatment2BeyondRotationText));
        return true;
    }
    return false;
}

// Phase B: the kind and values of treatment 1, by which kinds are possible. True when it failed.
bool CheckTreatment1(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    const double b1 = ValueOf(in.ba1), s1 = ValueOf(in.spacing);
    if (in.ba1Enabled && !in.spacingEnabled) {
        if (in.ba1.empty()) {
            Fail(result, 7, std::string(kReduction1MissingText) + std::string(kClearTimeHintText));
            return true;
        }
        if (std::string message = Reduction1Problem(b1); !message.empty()) {
            Fail(result, 7, message);
            return true;
        }
        if (std::string message = CommercialThinningSpeciesProblem(in.speciesCaption); !message.empty()) {
            Fail(result, 7, message);
            return true;
        }
        return false;
    }
    if (!in.ba1Enabled && in.spacingEnabled) {
        if (in.spacing.empty()) {
            Fail(result, 7, std::string("Please enter a spacing for precommercial thinning treatment.  ") +
                                std::string(kClearTimeHintText));
            return true;
        }
        if (std::string message = SpacingRangeMessage(in, ctx, s1); !message.empty()) {
            Fail(result, 7, message);
            return true;
        }
        // Stems left by the spacing must not exceed the stems present. Without a positive stem
        // count (the pre-run always leaves one when a spacing is possible) there is nothing
        // to compare against.
        const double area = IsMetric(ctx) ? 10000.0 : 43560.0;
        const double tf = ValueOf(in.stemsAtTreatment1);
        if (tf > 0 && tf < area / (s1 * s1)) {
            Fail(result, 7, "Enter Spacing Greater Than  " + GeneralForm(SmallestPassingSpacing(area, tf)));
            return true;
        }
        return false;
    }
    if (in.ba1Enabled && in.spacingEnabled) {
        if (in.spacing.empty() == in.ba1.empty()) {
            Fail(result, 7, std::string(kTreatment1BothKindsText));
            return true;
        }
        if (!in.spacing.empty()) {
            if (std::string message = SpacingRangeMessage(in, ctx, s1); !message.empty()) {
                Fail(result, 7, message);
                return true;
            }
        }
        if (!in.ba1.empty()) {
            if (std::string message = Reduction1Problem(b1); !message.empty()) {
                Fail(result, 7, message);
                return true;
            }
        }
        return false;
    }
    if (!in.age1.empty() || !in.dbh1.empty()) {
        Fail(result, 7, std::string(kNoTreatment1Text));
        return true;
    }
    return false;
}

// Phase C: treatment 2, always a commercial thinning.
void CheckTreatment2(const StepInputs& in, ValidationResult& result) {
    if (!in.ba2Enabled) {
        if (!in.age2.empty()) Fail(result, 7, std::string(kNoTreatment2Text));
        return;
    }
    if (in.ba2.empty()) {
        Fail(result, 7, std::string(kReduction2MissingText) + std::string(kClearTimeHintText));
    } else if (std::string message = Reduction2Problem(ValueOf(in.ba2)); !message.empty()) {
        Fail(result, 7, message);
    } else if (std::string species = CommercialThinningSpeciesProblem(in.speciesCaption); !species.empty()) {
        Fail(result, 7, species);
    }
}

}  // namespace

void ValidateStep1(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    if (!Begin(ctx, result)) return;
    if (NotExactlyOne(in.softwood, in.hardwood))
        Fail(result, 1, "Please select exactly one wood type to model");
    else if (NotExactlyOne(in.metric, in.imperial))
        Fail(result, 1, "Please select exactly one measurement system");
}

RegenerationReset ValidateStep2(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result) {
    RegenerationReset reset;
    if (!Begin(ctx, result)) return reset;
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
    if (in.natural) return reset;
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
    if (in.landCap) {
        if (!in.classSelected) Fail(result, 4, std::string(kNoLandCapClassText));
        return;
    }
    if (in.site.empty()) {
        Fail(result, 4, "Please enter a Site Index");
        return;
    }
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
    if (mode != 1 && CheckTiming(in, ctx, result)) return;
    if (CheckTreatment1(in, ctx, result)) return;
    if (mode != 1) CheckTreatment2(in, result);
}

RegenerationReset ValidateSteps(std::int16_t n, const StepInputs& in, const ValidationContext& ctx,
                                ValidationResult& result) {
    RegenerationReset reset;
    result.ErrFlag = false;
    if (ctx.advancedMode) return reset;
    if (n >= 1 && !result.ErrFlag) ValidateStep1(in, ctx, result);
    if (n >= 2 && !result.ErrFlag) reset = ValidateStep2(in, ctx, result);
    if (n >= 3 && !result.ErrFlag) ValidateStep3(in, ctx, result);
    if (n >= 4 && !result.ErrFlag) ValidateStep4(in, ctx, result);
    if (n >= 5 && !result.ErrFlag) ValidateStep5(in, ctx, result);
    if (n >= 6 && !result.ErrFlag) ValidateStep6(in, ctx, result);
    if (n >= 7 && !result.ErrFlag) ValidateStep7(in, ctx, 0, result);
    return reset;
}

}  // namespace kvr
