#pragma once

// The hardwood stand: its stems and quadratic mean DBH, the Weibull distribution of DBH
// around that mean, the stand's height-diameter curve, one year of growth, the two kinds of
// thinning and the description of the whole stand and its merchantable and sawlog parts.
// Imperial units (in, ft, ft2 and stems per acre) except where a name says otherwise.

#include "hardwood_equations.h"
#include "hardwood_species.h"

#include <cmath>

namespace kvr {

// Shape of the Weibull distribution of DBH: right-skewed, as in even-aged hardwood stands.
inline constexpr double kWeibullShape = 2.5;
// The metric form's units.
inline constexpr double kCmPerIn = 2.54;
inline constexpr double kMPerFt = 0.3048;
inline constexpr double kFtPerM = 3.28084;
inline constexpr double kStemsPerHaPerAcre = 2.47105;

// Stems per acre that define the top height: the 100 largest trees per hectare.
inline constexpr double kTopHeightStemsPerAcre = 100 / kStemsPerHaPerAcre;
// A commercial thinning removes trees whose quadratic mean DBH is this share of the stand's.
inline constexpr double kThinningDiameterRatio = 0.85;
// Trees that die in self-thinning have this share of the stand's quadratic mean DBH (assumed:
// the suppressed trees, a little smaller than the mean; the smaller they are assumed, the
// more stems a period's growth kills).
inline constexpr double kMortalityDiameterRatio = 0.9;
// Self-thinning kills at most this share of the stems in five years, the top of the 14 to 25 %
// young hardwood stands are seen to lose from age 10 to 30. The fastest-growing young stands
// (aspen suckers, and the tolerant species on the best class) would otherwise lose up to 38 %
// a period. Such a stand is crowded: a year at a time it loses at most
// kLeastSurvivingSharePerYear's complement of its stems and stays on its line, its diameter
// growth held there (crowded trees grow less). Before, such stands kept the stems above their
// line as suppressed trees credited with 0.9 of the grown qmd, and the periods in which they
// then caught up with the line lost so much that net growth fell for a period by up to a third
// and rose again. Why a quarter and not 32 % (before): with 32 %, yellow birch on class 5
// culminated at 40 years, white ash on class 5 held 1,976 stems/ha at 20 years; with 26 % and
// more, paper birch on class 4 culminated at 40 years.
inline constexpr double kMostSelfThinningPerPeriod = 0.25;
// The same bound a year: five years at this share of survivors keep 1 - kMostSelfThinningPerPeriod.
inline const double kLeastSurvivingSharePerYear = std::pow(1 - kMostSelfThinningPerPeriod, 0.2);

// Two-parameter Weibull distribution of DBH of `stems` trees with quadratic mean `qmd`.
class DbhDistribution {
public:
    DbhDistribution(double stems, double qmd);

    double Stems() const { return stems_; }
    // Stems and basal area of the trees above DBH d.
    double StemsAbove(double d) const;
    double BasalAreaAbove(double d) const;
    // Quadratic mean DBH of the `count` largest trees (the stand's when count >= stems).
    double QmdOfLargest(double count) const;

private:
    double stems_;
    double qmd_;
    double scale_;
};

// The stand's height-diameter curve: the regional curve's shape through the top height at
// the dominant trees' DBH.
struct StandHeightCurve {
    StandHeightCurve(double topHeight, double dominantDbh, double ht2);
    double HeightAt(double dbh) const;

private:
    double topHeight_;
    double ht2_;
    double scale_;  // (H_top - 4.5) e^(-HT2 / (D_dom + 1))
};

struct StandPart {
    double stems = 0;
    double basalArea = 0;
    double dbh = 0;
    double height = 0;
};

// A stand at one time, per area and before stocking: the parts in imperial units, the
// volumes in the record's units (m3/ha, or ft3/acre and sawlog board feet per acre).
struct StandDescription {
    StandPart total;
    StandPart merchantable;
    StandPart sawlog;
    double totalVolume = 0;
    double merchantableVolume = 0;
    double sawlogVolume = 0;
};

struct HardwoodStand {
    double stems = 0;  // per acre
    double qmd = 0;    // in
    // The share of the self-thinning line that holds the stand: 1, or less after a commercial
    // thinning, recovering towards 1 each year.
    double lineShare = 1;
    // After a commercial thinning the residual trees grow as released trees: their basal-area
    // growth is raised by this share, which fades each year; 0 in an untreated stand.
    double release = 0;

    double BasalArea() const;
};

// The stand at total age `age` as the site curve and the regional height-diameter
// curve describe it: dominant DBH from the top height, stems on the self-thinning line.
HardwoodStand InitialStand(const HardwoodSpecies& species, double siteIndex, double age);
// The same from the top height (ft).
HardwoodStand InitialStandAtTopHeight(const HardwoodSpecies& species, double topHeight);

// After a commercial thinning from below (assumed; the values were chosen over every species
// and class in both units, thinned at the first commercial row by 10, 20 and 30 % once, 30 %
// twice and 60 %, so that the cubic production stays on the plateau of the published trials
// while the sawlog production grows, see docs/hardwood-model.md):
// - the crowns and roots take years to close the gaps: the stand's self-thinning line is
//   lowered to a share s R^kThinnedLineExponent of the untreated line, s the share its line
//   lay at before the thinning and R the residual stand's stems over that line's at its
//   quadratic mean DBH, never below kLowestLineShare, and recovers kLineRecoveryPerYear of the
//   rest each year. A second thinning lowers the line in the same proportion as the first
//   (before, to R^kThinnedLineExponent of the untreated line: a second thinning of 30 %
//   killed about twice the share of the residual trees the first had, and beech on class 4
//   ended with less sawlog production than untreated);
inline constexpr double kThinnedLineExponent = 1.15;
inline constexpr double kLowestLineShare = 0.2;
inline constexpr double kLineRecoveryPerYear = 0.009;
// - a stand whose line lies below kFullOccupancyShare of the untreated line does not occupy its
//   site: it grows at most its line's share over kFullOccupancyShare of the basal area a fully
//   stocked stand of its quadratic mean DBH grows (Langsaeter's plateau: growth is about the
//   same over a middle range of density and lower below it), however much the growth
//   equation's response to the lower competition would give it. Before, a stand thinned twice
//   or heavily grew more than a fully stocked one (paper birch thinned by 60 % at a quadratic
//   mean DBH of 10 in grew 1.9 times the basal area a fully stocked stand of its size grew),
//   and two thinnings of 30 % produced up to 1.12 times the untreated stand's wood;
inline constexpr double kFullOccupancyShare = 0.55;
// - the residual trees are released: their basal-area growth is raised by
//   kReleasePerRemovedShare times the share of the basal area removed (+30 % after a light
//   thinning of 10 %, +90 % after 30 %; released crop trees grow 53 to 108 % more in the
//   published trials), and the raise keeps kReleaseKeptPerYear of itself each year (half of
//   it after 23 years). The stand's basal-area growth stays the growth equation's: it is laid
//   on fewer trees, the released crowns taking over the space of the trees they overtop.
inline constexpr double kReleasePerRemovedShare = 3;
inline constexpr double kReleaseKeptPerYear = 0.97;

// Self-thinning that keeps a share e^u of the stems, the dead having kMortalityDiameterRatio r
// of the quadratic mean DBH, leaves the survivors a mean square larger by the factor
// (1 - r^2 + r^2 e^u) / e^u: its logarithm and the first and second derivatives of that in u,
// for u <= 0.
struct MeanSquareGain {
    double value;
    double slope;
    double curvature;
};
MeanSquareGain SurvivorsMeanSquareGain(double u);

// One year of growth: Teck & Hilt basal-area growth of the mean tree, then self-thinning.
// What depends only on the species and the site is computed once per object.
class StandGrowth {
public:
    StandGrowth(const HardwoodSpecies& species, double siteIndex);
    // The year's self-thinning leaves at least `leastSurvivingShare` of the stems; where the
    // line would take more, the stand is crowded: those stems stay on the line, their qmd held
    // there (see OnLine).
    HardwoodStand GrowOneYear(const HardwoodStand& stand, double leastSurvivingShare = 0) const;
    // The stand right after a commercial thinning, held from then on to its lowered line (see
    // kThinnedLineExponent; the stand's own line share is the one it lay at before) and
    // released as after a removal of `releasedShare` of the basal area (see
    // kReleasePerRemovedShare).
    HardwoodStand AfterThinning(const HardwoodStand& thinned, double releasedShare) const;

    // The stand with `stems` stems on its (lowered) line: a stand growing faster than its line
    // lets it lose stems, its quadratic mean DBH held there by the crowding.
    HardwoodStand OnLine(const HardwoodStand& stand, double stems) const;

private:
    const HardwoodSpecies* species_;
    double siteIndex_;
    DensityLine reineke_;
};
HardwoodStand GrowOneYear(const HardwoodSpecies& species, double siteIndex, const HardwoodStand& stand);

// A commercial thinning removing `percent` of the basal area.
HardwoodStand CommercialThinning(const HardwoodStand& stand, double percent);
// A precommercial thinning from below to `spacingFt`; nothing changes when the stand is
// already that open.
HardwoodStand PrecommercialThinning(const HardwoodStand& stand, double spacingFt);

// The stand's height-diameter curve at top height `topHeight`.
StandHeightCurve HeightCurve(const HardwoodSpecies& species, const HardwoodStand& stand, double topHeight);

// The lower DBH limits (in) of the merchantable and sawlog parts: 9 and 25 cm in metric
// records, 3.5 and 10 in in imperial ones.
double MerchantableLimit(bool metric);
double SawlogLimit(bool metric);

// Parts and volumes of the stand; `metric` chooses the part limits (9 and 25 cm, or 3.5 and
// 10 in), the volume tops and the volume units.
StandDescription DescribeStand(const HardwoodSpecies& species, const HardwoodStand& stand,
                               double topHeight, bool metric);

}  // namespace kvr
