#pragma once

// The rules a stand's values must meet, with the messages the steps show when one fails. The
// steps of the main window check their boxes with these rules (after the rules of their own
// controls: an option pair, an empty box), and a batch sequence is checked with all of them
// at once before any model runs, so that a batch runs no stand that the steps would refuse.
// Each rule gives the message of its failure, or the empty text when the values pass.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "species_sites.h"
#include "stand_kinds.h"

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
inline constexpr std::string_view kNoSpeciesText = "Please select a tree species to model";
inline constexpr std::string_view kNoLandCapClassText = "Please select a Land Capability Index";

// A complete stand in the user's unit system, as a batch sequence gives it: every value as
// written (not rounded to the whole numbers the steps' boxes take), 0 where none is given.
struct StandValues {
    ModelKind model = ModelKind::Softwood;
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
    double t1Age = 0, t1DBH = 0, t1Reduction = 0, t1Spacing = 0;
    double t2Age = 0, t2DBH = 0, t2Reduction = 0;
};

struct StandProblem {
    std::int16_t step = 0;
    std::string message;
};

// The first rule of steps 2 to 7 that the stand fails, in the steps' order, or nothing. Step 7
// is checked with the bounds that hold at any time (ages, percentages, spacings, the order of
// the treatments, a time only with a treatment); which kinds of thinning the stand allows at
// its time is the treatment pre-run's to find and is not judged here. A hardwood stand run
// to a rotation DBH or thinned at a DBH, which the steps do not offer, is judged by the same
// bounds as a softwood one.
std::optional<StandProblem> CheckStandValues(const StandValues& stand);

}  // namespace kvr
