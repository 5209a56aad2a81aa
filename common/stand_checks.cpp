#include "stand_checks.h"

#include <cmath>

#include "number_text.h"

namespace kvr {
namespace {

bool OutOfRange(double value, double low, double high) { return value < low || value > high; }

// The planting density the steps compute from a plantation's spacings, in whole stems.
double WholeDensity(bool metric, double x, double y) {
    const double side = metric ? 100.0 : 208.7295;
    return WholePart(RoundHalfEven((side / y) * (side / x), 2));
}

StandProblem Problem(std::int16_t step, std::string_view message) { return {step, std::string(message)}; }

std::optional<StandProblem> CheckRegeneration(const StandValues& s) {
    if (!s.plantation) return std::nullopt;
    if (std::string m = PlantationSpacingProblem(s.metric, s.spacingX, s.spacingY); !m.empty()) return Problem(2, m);
    // A frequency decides the model's spacing in place of the spacings: it must be theirs.
    const double density = WholeDensity(s.metric, s.spacingX, s.spacingY);
    if (s.plantDensity != 0 && std::fabs(s.plantDensity - density) > 1) {
        return Problem(2, "The plantation's tree frequency " + GeneralForm(s.plantDensity) +
                              " is not the one its spacings give (" + GeneralForm(density) +
                              "): Please correct the spacings or the frequency");
    }
    return std::nullopt;
}

std::optional<StandProblem> CheckSite(const StandValues& s) {
    if (s.speciesName.empty()) return Problem(3, kNoSpeciesText);
    const SpeciesSite& site = SiteOfCaption(s.model == ModelKind::Softwood, s.speciesName);
    std::string m = s.bySiteIndex ? SiteIndexProblem(site, s.metric, s.siteIndex)
                                  : LandCapClassProblem(site, s.landCapClass);
    if (!m.empty()) return Problem(4, m);
    return std::nullopt;
}

std::optional<StandProblem> CheckLength(const StandValues& s) {
    if (std::string m = StockingProblem(s.stocking); !m.empty()) return Problem(5, m);
    std::string m = s.byRotationAge ? RotationAgeProblem(s.rotationAge) : RotationDBHProblem(s.metric, s.rotationDBH);
    if (!m.empty()) return Problem(6, m);
    return std::nullopt;
}

std::optional<StandProblem> CheckTreatment1(const StandValues& s) {
    if (s.t1Age == 0 && s.t1DBH == 0) return std::nullopt;
    // Timing against the simulation length; a hardwood stand is timed by age in the steps.
    if (s.model == ModelKind::Hardwood && s.t1DBH == 0) {
        if (s.t1Age > s.rotationAge) return Problem(7, kTreatment1AgeBeyondRotationText);
    } else if (s.t1Age > s.rotationAge || s.t1DBH > s.rotationDBH) {
        return Problem(7, kTreatment1BeyondRotationText);
    }
    // A time at which the pre-run finds no stand (an age below 1 or from 120, a DBH from 50)
    // allows no kind of treatment.
    if (s.t1Age != 0 ? (WholePart(s.t1Age) < 1 || s.t1Age >= 120) : s.t1DBH >= 50)
        return Problem(7, kTreatment1NoKindText);
    if (s.t1Reduction == 0 && s.t1Spacing == 0) return Problem(7, kTreatment1NeedsKindText);
    if (s.t2Age != 0 && s.t1Age > s.t2Age) return Problem(7, kTreatment2BeforeTreatment1Text);
    if (s.t2Age != 0 && s.t2Age > s.rotationAge) return Problem(7, kTreatment2BeyondRotationText);
    if (s.t1Reduction != 0 && s.t1Spacing != 0) return Problem(7, kTreatment1BothKindsText);
    if (s.t1Spacing != 0) {
        // A plantation is never thinned precommercially: the steps ask for a reduction.
        if (s.plantation) return Problem(7, std::string(kReduction1MissingText) + std::string(kClearTimeHintText));
        std::string m = PrecommercialSpacingProblem(s.model == ModelKind::Softwood, s.metric, s.t1Spacing);
        if (!m.empty()) return Problem(7, m);
        return std::nullopt;
    }
    if (std::string m = Reduction1Problem(s.t1Reduction); !m.empty()) return Problem(7, m);
    if (std::string m = CommercialThinningSpeciesProblem(s.speciesName); !m.empty()) return Problem(7, m);
    return std::nullopt;
}

std::optional<StandProblem> CheckTreatment2(const StandValues& s) {
    if (s.t2Age == 0 && s.t2DBH == 0) return std::nullopt;
    // Treatment 2 follows treatment 1, at least one period later.
    if (s.t1Age == 0 && s.t1DBH == 0) return Problem(7, kNoTreatment2Text);
    if (s.t2Age != 0 && s.t1Age != 0 && WholePart(s.t2Age) < WholePart(s.t1Age) + 5)
        return Problem(7, kNoTreatment2Text);
    if (s.t2DBH > s.rotationDBH) return Problem(7, kTreatment2DbhBeyondRotationText);
    if (s.t2Reduction == 0) return Problem(7, std::string(kReduction2MissingText) + std::string(kClearTimeHintText));
    if (std::string m = Reduction2Problem(s.t2Reduction); !m.empty()) return Problem(7, m);
    if (std::string m = CommercialThinningSpeciesProblem(s.speciesName); !m.empty()) return Problem(7, m);
    return std::nullopt;
}

}  // namespace

std::string PlantationSpacingProblem(bool metric, double x, double y) {
    if (metric ? (OutOfRange(x, 1.2, 3.0) || OutOfRange(y, 1.2, 3.0))
               : (OutOfRange(x, 4, 10) || OutOfRange(y, 4, 10))) {
        return metric ? "Please ensure that both plantation spacing dimensions are within 1.2 to 3.0 meters"
                      : "Please ensure that both plantation spacing dimensions are within 4 to 10 feet";
    }
    if (x / y > 2)
        return "The plantation X spacing is more than twice the size of the Y spacing: Please decrease X spacing or "
               "increase Y spacing";
    if (y / x > 2)
        return "The plantation Y spacing is more than twice the size of the X spacing: Please decrease Y spacing or "
               "increase X spacing";
    return {};
}

std::string SiteIndexProblem(const SpeciesSite& site, bool metric, double siteIndex) {
    const SiteIndexRange& range = metric ? site.metres : site.feet;
    if (!OutOfRange(siteIndex, range.low, range.high)) return {};
    const char* const unit = metric ? " meters" : " feet";
    return "Please enter a site index between " + GeneralForm(range.low) + unit + " and " + GeneralForm(range.high) +
           unit;
}

std::string LandCapClassProblem(const SpeciesSite& site, double landCapClass) {
    if (landCapClass == WholePart(landCapClass) && !OutOfRange(landCapClass, 1, site.landCapClasses)) return {};
    return std::string(kNoLandCapClassText);
}

std::string StockingProblem(double stocking) {
    if (!OutOfRange(stocking, 1, 100)) return {};
    return "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%";
}

std::string RotationAgeProblem(double age) {
    if (!OutOfRange(age, 20, 120)) return {};
    return "Please ensure that the Rotation Age is within 20 to 120 years";
}

std::string RotationDBHProblem(bool metric, double dbh) {
    if (metric ? !OutOfRange(dbh, 10, 50) : !OutOfRange(dbh, 4, 20)) return {};
    return metric ? "Please ensure that the Rotation DBH entered is within 10 to 50 centimeters"
                  : "Please ensure that the Rotation DBH entered is within 4 to 20 inches";
}

std::string Reduction1Problem(double percent) {
    if (!OutOfRange(percent, 10, 60)) return {};
    return "Basal Area Reduction must be in the range of 10 to 60 percent.";
}

std::string Reduction2Problem(double percent) {
    if (!OutOfRange(percent, 10, 60)) return {};
    return "Basal Area Reduction for treatment #2 must be in the range of 10 to 60 percent.";
}

std::string PrecommercialSpacingProblem(bool softwood, bool metric, double spacing) {
    if (softwood) {
        if (metric ? OutOfRange(spacing, 1.2, 3.0) : OutOfRange(spacing, 4, 10))
            return metric ? "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters."
                          : "Spacing for precommercial thinning must be in the range of 4 to 10 feet.";
        return {};
    }
    if (metric ? OutOfRange(spacing, 1.8, 3.0) : OutOfRange(spacing, 6, 10))
        return metric ? "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters."
                      : "Spacing for precommercial thinning must be in the range of 6 to 10 feet.";
    return {};
}

std::string CommercialThinningSpeciesProblem(std::string_view speciesName) {
    if (speciesName == "Black Spruce") return "Black Spruce Commercial Thinnings not simulated.";
    return {};
}

std::optional<StandProblem> CheckStandValues(const StandValues& stand) {
    if (auto p = CheckRegeneration(stand)) return p;
    if (auto p = CheckSite(stand)) return p;
    if (auto p = CheckLength(stand)) return p;
    if (auto p = CheckTreatment1(stand)) return p;
    return CheckTreatment2(stand);
}

}  // namespace kvr
