#pragma once

// The hardwood stand: its stems and quadratic mean DBH, the Weibull distribution of DBH
// around that mean, the stand's height-diameter curve, one year of growth, the two kinds of
// thinning and the description of the whole stand and its merchantable and sawlog parts.
// Imperial units (in, ft, ft2 and stems per acre) except where a name says otherwise.

#include "hardwood_equations.h"
#include "hardwood_species.h"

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
// Self-thinning kills at most this share of the stems in five years: the fastest-growing young
// stands, aspen suckers and white ash on the best sites above all, would otherwise lose up to
// 38 % of their stems in a period, more than young hardwood stands are seen to lose (about 14
// to 25 % from age 10 to 30; with a bound of 34 %, white ash at 24 m kept under 2,000
// stems/ha at 20 years). A stand growing away from its line faster than that stays a little
// above it and reaches it along a longer span; the stems it keeps are the suppressed ones
// (kMortalityDiameterRatio of its qmd).
inline constexpr double kMostSelfThinningPerPeriod = 0.32;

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

    double BasalArea() const;
};

// The stand at total age `age` as the site curve and the regional height-diameter
// curve describe it: dominant DBH from the top height, stems on the self-thinning line.
HardwoodStand InitialStand(const HardwoodSpecies& species, double siteIndex, double age);
// The same from the top height (ft).
HardwoodStand InitialStandAtTopHeight(const HardwoodSpecies& species, double topHeight);

// A commercially thinned stand's crowns and roots take years to close the gaps the thinning
// left: its self-thinning line is lowered to a share R^kThinnedLineExponent of the untreated
// line, R the residual stand's stems over the untreated line's at its quadratic mean DBH (so
// the lowered line passes a little above the stand), never below kLowestLineShare, and
// recovers kLineRecoveryPerYear of the rest each year (assumed, chosen so that the net growth
// after a moderate thinning stays near the unthinned stand's and the total production over a
// rotation about equal, as published).
inline constexpr double kLineRecoveryPerYear = 0.004;
inline constexpr double kThinnedLineExponent = 0.9;
inline constexpr double kLowestLineShare = 0.2;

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
    HardwoodStand GrowOneYear(const HardwoodStand& stand) const;
    // The stand right after a commercial thinning, held from then on to its lowered line (see
    // kThinnedLineExponent).
    HardwoodStand AfterThinning(const HardwoodStand& thinned) const;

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
