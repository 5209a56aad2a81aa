#pragma once

// The rules a stand's values must meet, with the messages the steps show when one fails. The
// steps of the main window check their boxes with these rules (after the rules of their own
// controls: an option pair, an empty box), step 7 wholly with TreatmentProblem, and a batch
// sequence is judged with all of them at once (JudgeStand), so that a batch runs no stand
// that the steps would refuse. Each value rule gives the message of its failure, or the
// empty text when the value passes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "species_sites.h"
#include "stand_kinds.h"
#include "treatment_times.h"

namespace kvr {

// Step 2: both plantation spacings within 1.2 to 3.0 m (4 to 10 ft), neither more than twice
// the other.
std::string PlantationSpacingProblem(bool metric, double x, double y);
// Step 4: the site index within the species' range.
std::string SiteIndexProblem(const SpeciesSite& site, bool metric, double siteIndex);
// Step 4 with a Land Capability class: the class is one the species' list offers.
std::string LandCapClassProblem(const SpeciesSite& site, double landCapClass);
// Step 5: 1 to 100 percent.
std::string StockingProblem(double stocking);
// Step 6: a rotation age of 20 to 120 years, a rotation DBH of 10 to 50 cm (4 to 20 in).
std::string RotationAgeProblem(double age);
std::string RotationDBHProblem(bool metric, double dbh);
// Step 7: the basal-area reductions (10 to 60 percent), the precommercial spacing (by the
// wood type option), and the species that is not thinned commercially.
std::string Reduction1Problem(double percent);
std::string Reduction2Problem(double percent);
std::string PrecommercialSpacingProblem(bool softwood, bool metric, double spacing);
std::string CommercialThinningSpeciesProblem(std::string_view speciesName);

// The step-7 messages that no single value decides.
inline constexpr std::string_view kTreatment1BeyondRotationText =
    "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6.";
inline constexpr std::string_view kTreatment1AgeBeyondRotationText =
    "Age entered for treatment #1 must not exceed the length of the simulation specified in step 6.";
inline constexpr std::string_view kTreatment1NeedsKindText =
    "A B.A. Reduction or Spacing parameter is required for treatment #1.";
inline constexpr std::string_view kTreatment1NoKindText =
    "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified.";
inline constexpr std::string_view kTreatment2BeforeTreatment1Text =
    "Age entered for treatment #2 must not be sooner than that specified in treatment #1.";
inline constexpr std::string_view kTreatment2BeyondRotationText =
    "Age entered for treatment #2 must not exceed the length of the simulation specified in step 6.";
inline constexpr std::string_view kTreatment2DbhBeyondRotationText =
    "DBH entered for treatment #2 must not exceed the length of the simulation specified in step 6.";
inline constexpr std::string_view kTreatment1BothKindsText =
    "This error should never occur, but if it has, ensure that exactly one of either a commercial "
    "thinning or a spacing is specified, not both.";
inline constexpr std::string_view kClearTimeHintText =
    "If you do not wish to specify a treatment, clear the time specified in Age or DBH.";
inline constexpr std::string_view kReduction1MissingText =
    "Please enter a % Basal Area Reduction for a commercial thinning treatment.  ";
inline constexpr std::string_view kReduction2MissingText =
    "Please enter a % Basal Area Reduction for a commercial thinning in treatment #2.  ";
inline constexpr std::string_view kNoTreatment1Text =
    "No treatment can be made at time specified for optional treatment #1.  "
    "Either clear the entry or specify a time that allows for one of the possible treatment types.";
inline constexpr std::string_view kNoTreatment2Text =
    "No treatment can be made at time specified for optional treatment #2.  "
    "Either clear the entry or specify a time that allows for a commerical thinning (BA% reduction).";
inline constexpr std::string_view kSpacingMissingText =
    "Please enter a spacing for precommercial thinning treatment.  ";
inline constexpr std::string_view kSpacingTooSmallText = "Enter Spacing Greater Than ";
inline constexpr std::string_view kNoSpeciesText = "Please select a tree species to model";
inline constexpr std::string_view kNoLandCapClassText = "Please select a Land Capability Index";

// A step-7 value as its box holds it: given when the box holds text, and the number that text
// reads. A batch sequence, like the run record, writes an empty box as 0.
struct TreatmentEntry {
    double value = 0;
    bool given = false;
};
TreatmentEntry GivenUnlessZero(double value);

// A complete stand in the user's unit system, as a batch sequence gives it: every value as
// written (not rounded to the whole numbers the steps' boxes take), 0 where none is given.
// Step 7 reads only the model type, the units, the species, the simulation length and the
// treatment values; the main window fills just those for its step-7 check.
struct StandValues {
    std::optional<ModelKind> model = ModelKind::Softwood;  // none: step 7 checks no timing
    // The wood type option that the precommercial spacing's range follows; none: the model
    // type's.
    std::optional<bool> softwoodOption;
    bool metric = false;
    bool plantation = false;
    double spacingX = 0, spacingY = 0;
    double plantDensity = 0;  // FREQ of a plantation; 0: from the spacings
    std::string speciesName;  // as the species list shows it; empty: a code the model type lacks
    bool bySiteIndex = false;
    double landCapClass = 0;
    double siteIndex = 0;
    double stocking = 0;
    bool byRotationAge = true;
    double rotationAge = 0;  // 0 when the length is a rotation DBH
    double rotationDBH = 0;  // 0 when the length is a rotation age
    TreatmentEntry t1Age, t1DBH, t1Reduction, t1Spacing;
    TreatmentEntry t2Age, t2DBH, t2Reduction;  // a treatment-2 DBH only in a batch sequence
    // A hardwood treatment 1 may be timed by DBH (a batch sequence; the steps time hardwood
    // treatments by age only and ignore a DBH).
    bool hardwoodByDbh = false;
};

// What the treatment pre-run found possible at the stand's treatment times; nothing at all
// without a usable treatment-1 time. The main window shows it as the open treatment boxes
// (BA1, Spacing, BA2) and the stems box.
struct TreatmentChoices {
    bool commercial = false;     // a basal-area reduction at treatment 1
    bool precommercial = false;  // a spacing at treatment 1
    bool treatment2 = false;     // a commercial thinning at the treatment-2 age
    double stems = 0;            // the stems at treatment 1, when a spacing is possible
};

// The choices that a pre-run's scan of the stand's table gives: a plantation is never
// thinned precommercially.
TreatmentChoices ChoicesOfScan(const TreatmentScan& scan, bool plantation);

// The treatment times that the pre-run reads from a stand: treatment 1 by its age when one is
// given, else by its DBH; the treatment-2 age when one is given.
PreRunTiming PreRunTimingOf(const StandValues& stand);

struct StandProblem {
    std::int16_t step = 0;
    std::string message;
};

// The first rule of steps 2 to 6 that the stand fails, in the steps' order, or nothing.
std::optional<StandProblem> CheckStandBeforeTreatments(const StandValues& stand);

// Step 7 on the pre-run's choices for the stand's times, in the order the step checks it:
// the timing against the simulation length, the kind and values of treatment 1 by the kinds
// possible, then treatment 2. `treatment1Only` checks the kind and values of treatment 1
// alone. A hardwood treatment timed by DBH (hardwoodByDbh), which the steps do not offer, is
// timed like a softwood one; a treatment 2 timed by DBH, which only a batch sequence gives, is
// checked
// against the rotation DBH and its reduction, since no pre-run judges it.
std::optional<StandProblem> TreatmentProblem(const StandValues& stand, const TreatmentChoices& choices,
                                             bool treatment1Only = false);

// The one judgement of a stand that the steps make before it runs, is saved or appended to a
// batch, and that the batch check makes of every sequence: steps 2 to 7 in order, step 7 on
// the choices of a pre-run of this very stand. The first failed rule, or nothing.
std::optional<StandProblem> JudgeStand(const StandValues& stand, const TreatmentChoices& choices);

}  // namespace kvr
