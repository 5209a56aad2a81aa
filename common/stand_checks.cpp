/*
 * Judges a stand definition and returns the first problem found, together with the step (2 to 7)
 * it belongs to. JudgeStand first runs the regeneration, site and length checks, then the
 * treatment checks. The treatment checks depend on which thinnings a pre-run scan reported
 * possible, given as TreatmentChoices. Each public function that ends in Problem returns an empty
 * text when its value passes, so a step can judge a single box with it. Checking stops at the
 * first problem, so the order of the checks decides which message the user sees.
 */
#include "stand_checks.h"

#include <cmath>

#include "number_text.h"

namespace kvr {
namespace {

// Both bounds are inclusive.
bool OutOfRange(double value, double low, double high) { return value < low || value > high; }

// The planting density the steps compute from a plantation's spacings, in whole stems.
double WholeDensity(bool metric, double x, double y) {
    const double side = metric ? 100.0 : 208.7295;
    // Stems from spacings, rounded to 2 places half to even and then rounded down; metric 2 by 2.5
    // gives (100/2.5)*(100/2) = 40*50 = 2000.
    return WholePart(RoundHalfEven((side / y) * (side / x), 2));
}

StandProblem Problem(std::int16_t step, std::string_view message) { return {step, std::string(message)}; }

std::optional<StandProblem> CheckRegeneration(const StandValues& s) {
    // Only a plantation has spacings to judge.
    if (!s.plantation) return std::nullopt;
    if (std::string m = PlantationSpacingProblem(s.metric, s.spacingX, s.spacingY); !m.empty()) return Problem(2, m);
    // A frequency decides the model's spacing in place of the spacings: it must be theirs.
    const double density = WholeDensity(s.metric, s.spacingX, s.spacingY);
    // A frequency of 0 means none was given; otherwise it may differ by at most 1, so with 2 by
    // 2.5 a frequency of 2001 passes and 2002 is refused.
    if (s.plantDensity != 0 && std::fabs(s.plantDensity - density) > 1) {
        return Problem(2, "The plantation's tree frequency " + GeneralForm(s.plantDensity) +
                              " is not the one its spacings give (" + GeneralForm(density) +
                              "): Please correct the spacings or the frequency");
    }
    return std::nullopt;
}

std::optional<StandProblem> CheckSite(const StandValues& s) {
    // A missing species is reported at step 3 before any site value is judged.
    if (s.speciesName.empty()) return Problem(3, kNoSpeciesText);
    const SpeciesSite& site = SiteOfCaption(s.model == ModelKind::Softwood, s.speciesName);
    // Only the site value the user chose is judged; the other one is ignored.
    std::string m = s.bySiteIndex ? SiteIndexProblem(site, s.metric, s.siteIndex)
                                  : LandCapClassProblem(site, s.landCapClass);
    if (!m.empty()) return Problem(4, m);
    return std::nullopt;
}

std::optional<StandProblem> CheckLength(const StandValues& s) {
    // Stocking (step 5) is judged before the rotation (step 6), and only the rotation measure the
    // user chose is judged.
    if (std::string m = StockingProblem(s.stocking); !m.empty()) return Problem(5, m);
    std::string m = s.byRotationAge ? RotationAgeProblem(s.rotationAge) : RotationDBHProblem(s.metric, s.rotationDBH);
    if (!m.empty()) return Problem(6, m);
    return std::nullopt;
}

std::optional<StandProblem> Step7(std::string_view message) { return Problem(7, message); }
std::optional<StandProblem> Step7(std::string_view first, std::string_view second) {
    // Joined with no separator, so the second text must bring its own leading blank where one is
    // needed.
    return Problem(7, std::string(first) + std::string(second));
}

// The spacing to suggest when a spacing leaves more stems than there are: the least one of
// two decimals that passes, so that typing the figure shown is never refused again (the root
// rounded to nearest could lie just below the least spacing that passes).
double SmallestPassingSpacing(double area, double stems) {
    // The tolerance keeps a root that lands a hair above a whole cent from rising a cent. With
    // area 10000 and 2500 stems the root is 2 and the result is 2.00. With 2400 stems the root is
    // 2.0412, so the search starts at 2.05, which leaves 2379.5 stems and passes.
    double cents = std::ceil(std::sqrt(area / stems) * 100.0 - 1e-6);
    while (stems < area / ((cents / 100.0) * (cents / 100.0))) cents += 1.0;
    return cents / 100.0;
}

// The timing of the treatments against the simulation length.
std::optional<StandProblem> CheckTiming(const StandValues& s, const TreatmentChoices& c) {
    const double a1 = s.t1Age.value, d1 = s.t1DBH.value, a2 = s.t2Age.value;
    // No model, or neither an age nor a DBH for treatment 1, leaves no timing to judge.
    if (!s.model || (a1 == 0 && d1 == 0)) return std::nullopt;
    // A hardwood stand is timed by age unless it is set to DBH timing and has a DBH; then only the
    // age is compared with the rotation.
    if (s.model == ModelKind::Hardwood && !(s.hardwoodByDbh && d1 != 0)) {
        if (a1 == 0) return std::nullopt;
        if (a1 > s.rotationAge) return Step7(kTreatment1AgeBeyondRotationText);
    } else if (a1 > s.rotationAge || d1 > s.rotationDBH) {
        return Step7(kTreatment1BeyondRotationText);
    }
    // A kind is possible but neither its reduction nor its spacing was given.
    if (!s.t1Reduction.given && !s.t1Spacing.given && (c.commercial || c.precommercial))
        return Step7(kTreatment1NeedsKindText);
    // A timing was given but the pre-run offers no kind of thinning at all.
    if (!c.commercial && !c.precommercial) return Step7(kTreatment1NoKindText);
    // Treatment 2 is compared only when its age was given.
    if (s.t2Age.given && a1 > a2) return Step7(kTreatment2BeforeTreatment1Text);
    if (s.t2Age.given && a2 > s.rotationAge) return Step7(kTreatment2BeyondRotationText);
    return std::nullopt;
}

// The kind and values of treatment 1, by the kinds possible at its time.
std::optional<StandProblem> CheckTreatment1(const StandValues& s, const TreatmentChoices& c) {
    // When softwoodOption is set it overrides the model type in choosing the precommercial spacing
    // range.
    const bool softwood = s.softwoodOption.value_or(s.model == ModelKind::Softwood);
    const TreatmentEntry& b1 = s.t1Reduction;
    const TreatmentEntry& s1 = s.t1Spacing;
    // Only commercial possible: the reduction must be given and in range, and the species must
    // allow commercial thinning.
    if (c.commercial && !c.precommercial) {
        if (!b1.given) return Step7(kReduction1MissingText, kClearTimeHintText);
        if (std::string m = Reduction1Problem(b1.value); !m.empty()) return Step7(m);
        if (std::string m = CommercialThinningSpeciesProblem(s.speciesName); !m.empty()) return Step7(m);
        return std::nullopt;
    }
    if (!c.commercial && c.precommercial) {
        if (!s1.given) return Step7(kSpacingMissingText, kClearTimeHintText);
        if (std::string m = PrecommercialSpacingProblem(softwood, s.metric, s1.value); !m.empty()) return Step7(m);
        // The stems the spacing leaves must not exceed the stems present. Without a positive
        // stem count (a pre-run that finds a spacing possible always gives one) there is
        // nothing to compare against.
        const double area = s.metric ? 10000.0 : 43560.0;
        // area / spacing² is the number of stems the spacing leaves; metric spacing 2 leaves 2500,
        // so 2400 stems present is refused and 2.05 is suggested.
        if (c.stems > 0 && c.stems < area / (s1.value * s1.value))
            return Step7(kSpacingTooSmallText, " " + GeneralForm(SmallestPassingSpacing(area, c.stems)));
        return std::nullopt;
    }
    if (c.commercial && c.precommercial) {
        // When both kinds are possible exactly one value must be given; both or neither gives the
        // same message.
        if (s1.given == b1.given) return Step7(kTreatment1BothKindsText);
        if (s1.given) {
            if (std::string m = PrecommercialSpacingProblem(softwood, s.metric, s1.value); !m.empty())
                return Step7(m);
        }
        if (b1.given) {
            if (std::string m = Reduction1Problem(b1.value); !m.empty()) return Step7(m);
        }
        return std::nullopt;
    }
    // No kind is possible, so any treatment 1 time is refused.
    if (s.t1Age.given || s.t1DBH.given) return Step7(kNoTreatment1Text);
    return std::nullopt;
}

// Treatment 2, always a commercial thinning.
std::optional<StandProblem> CheckTreatment2(const StandValues& s, const TreatmentChoices& c) {
    // Timed by DBH (a batch sequence only): no pre-run judges that time, only its bounds.
    const bool byDbh = s.t2DBH.given && !s.t2Age.given;
    // In the DBH case treatment 2 is judged even when the pre-run offers none.
    if (byDbh) {
        // A treatment 2 timed by DBH needs a treatment 1 time.
        if (!s.t1Age.given && !s.t1DBH.given) return Step7(kNoTreatment2Text);
        if (s.t2DBH.value > s.rotationDBH) return Step7(kTreatment2DbhBeyondRotationText);
    } else if (!c.treatment2) {
        if (s.t2Age.given) return Step7(kNoTreatment2Text);
        return std::nullopt;
    }
    // From here treatment 2 is either timed by DBH or possible, and it needs a valid reduction.
    if (!s.t2Reduction.given) return Step7(kReduction2MissingText, kClearTimeHintText);
    if (std::string m = Reduction2Problem(s.t2Reduction.value); !m.empty()) return Step7(m);
    if (std::string m = CommercialThinningSpeciesProblem(s.speciesName); !m.empty()) return Step7(m);
    return std::nullopt;
}

}  // namespace

std::string PlantationSpacingProblem(bool metric, double x, double y) {
    // Ranges are checked before the ratio. Metric 1.2 by 2.5 is within range, but 2.5 / 1.2 = 2.08
    // gives the Y message.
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
    // Inclusive range for the unit shown; the message shows the bounds in general form, such as
    // 19.7 and 98.4 feet.
    if (!OutOfRange(siteIndex, range.low, range.high)) return {};
    const char* const unit = metric ? " meters" : " feet";
    return "Please enter a site index between " + GeneralForm(range.low) + unit + " and " + GeneralForm(range.high) +
           unit;
}

std::string LandCapClassProblem(const SpeciesSite& site, double landCapClass) {
    // Must be a whole number from 1 to the species' class count; birch and maple allow 1 to 3, so
    // 2.5 or 4 is refused.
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
    // Softwood allows spacings from 1.2 m or 4 ft; hardwood needs at least 1.8 m or 6 ft; both
    // stop at 3.0 m or 10 ft.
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
    // Exact, case-sensitive match on the species name.
    if (speciesName == "Black Spruce") return "Black Spruce Commercial Thinnings not simulated.";
    return {};
}

// A value of 0 counts as not given.
TreatmentEntry GivenUnlessZero(double value) { return {value, value != 0}; }

TreatmentChoices ChoicesOfScan(const TreatmentScan& scan, bool plantation) {
    TreatmentChoices c;
    c.commercial = scan.commercialPossible;
    // Precommercial thinning is never offered for a plantation, whatever the scan says.
    c.precommercial = scan.precommercialPossible && !plantation;
    c.treatment2 = scan.treatment2Possible;
    // Text without a leading number reads 0, which the spacing check takes as no stem count.
    if (scan.stemsText) c.stems = LeadingNumber(*scan.stemsText);
    return c;
}

PreRunTiming PreRunTimingOf(const StandValues& stand) {
    PreRunTiming timing;
    // Ages are rounded down to whole years; a treatment 1 age wins over its DBH, and treatment 2
    // is set on its own.
    if (stand.t1Age.given) {
        timing.t1Age = ToWholeFloor(stand.t1Age.value);
    } else if (stand.t1DBH.given) {
        timing.t1Dbh = stand.t1DBH.value;
    }
    if (stand.t2Age.given) timing.t2Age = ToWholeFloor(stand.t2Age.value);
    return timing;
}

std::optional<StandProblem> CheckStandBeforeTreatments(const StandValues& stand) {
    // Runs in step order: regeneration, site, then length.
    if (auto p = CheckRegeneration(stand)) return p;
    if (auto p = CheckSite(stand)) return p;
    return CheckLength(stand);
}

std::optional<StandProblem> TreatmentProblem(const StandValues& stand, const TreatmentChoices& choices,
                                             bool treatment1Only) {
    // Both kinds given where only one is possible: only a batch sequence can give a value for a
    // box that the pre-run keeps closed, and the model would make both thinnings.
    const bool bothGiven = stand.t1Reduction.given && stand.t1Spacing.given;
    // Otherwise a value of treatment 1 counts only where the pre-run opens its box: the steps
    // empty a closed box, so they judge the stand without it.
    StandValues s = stand;
    // Cleared on a copy only; bothGiven was taken from the original values before this.
    if (!choices.commercial) s.t1Reduction = {};
    if (!choices.precommercial) s.t1Spacing = {};
    // The timing is judged only when both treatments are judged.
    if (!treatment1Only) {
        if (auto p = CheckTiming(s, choices)) return p;
    }
    // Checked before CheckTreatment1, because the copy no longer holds the value of the closed
    // box.
    if (bothGiven && choices.commercial != choices.precommercial) return Step7(kTreatment1BothKindsText);
    if (auto p = CheckTreatment1(s, choices)) return p;
    if (treatment1Only) return std::nullopt;
    return CheckTreatment2(s, choices);
}

std::optional<StandProblem> JudgeStand(const StandValues& stand, const TreatmentChoices& choices) {
    if (auto p = CheckStandBeforeTreatments(stand)) return p;
    // The treatment checks run only when the steps before them pass.
    return TreatmentProblem(stand, choices);
}

}  // namespace kvr
