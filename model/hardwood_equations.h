#pragma once

// The single-tree and stand equations of the hardwood model, each a small pure function.
// Imperial units: DBH in inches, heights in feet, basal area in square feet per acre, stems
// per acre, ages in years; breast-height age is stump age minus the years to breast height.

#include "hardwood_cubic_steps.h"
#include "hardwood_species.h"

#include <algorithm>
#include <cmath>

namespace kvr {

inline constexpr double kBreastHeightFt = 4.5;
inline constexpr double kReinekeSlope = -1.605;
// Natural stands self-thin along this share of the species' SDI maximum: the relative
// density at which the Forest Vegetation Simulator starts density-dependent mortality.
inline constexpr double kSelfThinningShare = 0.55;
// Basal area (ft2) of a tree of 1 in DBH.
inline constexpr double kBasalAreaFactor = 0.005454154;

// The published site curve: top height (ft) at total (stump) age A for site index SI (ft),
// 0 at age 0.
double PublishedSiteHeight(const HardwoodSpecies& species, double siteIndex, double age);

// Years from stump to breast height: 4 for the aspens on every site (Carmean, Hahn & Jacobs
// 1989); for the other species (assumed) inversely proportional to the site index, from the
// species' years on a site index of 60 ft, between 1 and 15 years.
inline constexpr double kAspenYearsToBreastHeight = 4;
double YearsToBreastHeight(const HardwoodSpecies& species, double siteIndex);

// Seedling stands of the species other than the aspens grow no faster in height than a
// straight line from the ground whose slope is kYoungHeightGrowthRatio times the site's mean
// height growth up to the index age (SI over 50 + the years to breast height). The published
// curves of yellow birch, white ash and paper birch are steepest at age 0 (their shape
// exponents lie between 0.5 and 0.75): yellow birch on a site index of 24 m stood 7.5 m tall at
// 5 years, white ash 5.5 m, far above seedlings of these species (and above the 3.8 years to
// breast height the model gives them), so their young stands grew large trees too soon and
// their mean annual increment culminated at 35 to 40 years. The Forest Vegetation Simulator's
// regeneration likewise grows small trees along a straight line from the origin. Aspen root
// suckers, fed by the parent stand's roots, keep their curve. The curve passes smoothly onto
// the line (the power mean of exponent -kYoungHeightBlend of the two) and is scaled to pass
// the site index at the index age; from 40 years on it is the published curve within 1.5 %,
// from 50 within 0.4 %.
inline constexpr double kYoungHeightGrowthRatio = 1.5;
inline constexpr double kYoungHeightBlend = 10;

// The site curve on its own age axis, total (stump) age, anchored at the site index: 0 at age
// 0, exactly SI at breast-height age 50 (total age 50 + the years to breast height), the
// published curve's shape in between and beyond, below the young trees' line (see above).
// 0 for A <= 0. What depends only on the species and the site index is computed once per
// curve.
class SiteCurve {
public:
    SiteCurve(const HardwoodSpecies& species, double siteIndex);
    double TopHeight(double age) const;
    // The total age at which the curve passes the site index.
    double IndexAge() const { return indexAge_; }

private:
    // The scaled published curve under the young trees' line.
    double Curve(double age) const;

    double siteIndex_ = 0;
    double indexAge_ = 50;
    double b3_ = 0;
    double shape_ = 0;
    // The young trees' line's slope (ft per year); 0 for the aspens.
    double youngSlope_ = 0;
    // SI / C(50 + YTBH) times b1 SI^b2 (and the scaling under the young trees' line); 0 where
    // the curve gives nothing.
    double factor_ = 0;
};
// Top height (ft) at total age A.
double TopHeight(const HardwoodSpecies& species, double siteIndex, double age);

// Aspen stands mature at 60 to 80 years and break up. From stump age 50 decay cull takes 0.5 %
// of the gross volume a year (Hinds & Wengert 1977): the share of the volume left net of cull
// at stump age A, 1 before 50 and for the other species ...
inline constexpr double kAspenCullStartAge = 50;
inline constexpr double kAspenCullPerYear = 0.005;
double NetOfCullShare(const HardwoodSpecies& species, double age);
// ... and from stump age 60 a share of the stems dies each year beyond self-thinning, rising
// evenly to 2 % from age 70 on (assumed, so that basal area and standing volume peak within
// the 60 to 80 years at which aspen stands mature): the share of the stems that dies in the
// year ending at stump age A, 0 for the other species.
inline constexpr double kAspenBreakupStartAge = 60;
inline constexpr double kAspenBreakupFullAge = 70;
inline constexpr double kAspenBreakupPerYear = 0.02;
double BreakupMortality(const HardwoodSpecies& species, double age);

// DBH (in) of a tree of height H (ft) on the regional height-diameter curve; 0 at or below
// breast height, and at most 40 in where the curve's asymptote is approached.
double RegionalDbhForHeight(const HardwoodSpecies& species, double height);

// Reineke's line is no ceiling for young stands: extended to a quadratic mean DBH of 2 cm it
// allows 53,000 to 82,000 stems/ha. The self-thinning line therefore bends smoothly away from
// it towards small sizes: N = N_R(D) (1 + (D / Dc)^-p)^-q, N_R Reineke's line, so that its
// slope passes from kYoungStandSlope for saplings to Reineke's for large trees,
// b + p q / (1 + (D / Dc)^p), without a bend in between. Dc and p are fitted to the stems
// against quadratic mean DBH of the Ontario poplar growth curve (Penner et al. 2008: 0.28,
// 0.56 and 0.72 of Reineke's line at 2.9, 5.8 and 8.3 cm; the curve gives 0.29, 0.53 and
// 0.66), the only published young-stand curve at hand; the same bend for every species.
inline constexpr double kYoungStandDbh = 2.5;
inline constexpr double kYoungStandBend = 1.58;
inline constexpr double kYoungStandSlope = -0.3;
inline constexpr double kYoungStandPower = (kYoungStandSlope - kReinekeSlope) / kYoungStandBend;

// A straight line in logarithms, N = A D^slope: ln A (stems at a DBH of 1 in) and the slope.
struct DensityLine {
    double logStemsAtOneInch;
    double slope;
};

// Reineke's line at kSelfThinningShare of the species' SDI maximum.
DensityLine ReinekeLine(const HardwoodSpecies& species);

// The self-thinning line at a quadratic mean DBH whose square has the logarithm
// `logMeanSquare`: ln N and the line's slope d ln N / d ln D there, from Reineke's line, and
// how fast the slope changes, d slope / d ln D^2 (for the self-thinning's Halley steps).
struct DensityLinePoint {
    double logStems;
    double slope;
    double slopeChange;
};
DensityLinePoint SelfThinningLineAt(const DensityLine& reineke, double logMeanSquare);

// The line's bend, ln(1 + (D / Dc)^-p), is b(t) = ln(1 + e^-t) of t = p ln(D / Dc), with slope
// b'(t) = -1 / (1 + e^t). The line is asked for twice a simulated year (the self-thinning,
// each year waiting on the one before) and several times a period while the start rule holds
// a sapling stand, and its exponential and logarithm took most of the time: b is tabulated at
// kBendStepsPerUnit steps per unit of t from -kBendTableLimit to kBendTableLimit (D from 1/158
// to 158 times Dc) as cubic steps (error below 1e-13 in ln N), and the line is computed
// inline; beyond the table, from the exponential and logarithm.
inline constexpr double kBendTableLimit = 8;
inline constexpr int kBendStepsPerUnit = 256;
inline constexpr int kBendSteps = 2 * static_cast<int>(kBendTableLimit) * kBendStepsPerUnit;
extern const CubicSteps<kBendSteps> kBendTable;
// b(t), b'(t) and b''(t) computed.
CubicPoint ExactBend(double t);
// t of a quadratic mean DBH whose square has the logarithm `logMeanSquare`.
inline const double kBendArgumentOffset = kYoungStandBend * std::log(kYoungStandDbh);
inline double BendArgument(double logMeanSquare) { return 0.5 * kYoungStandBend * logMeanSquare - kBendArgumentOffset; }

// The line at `logMeanSquare` from Reineke's line and the bend b(t) there, with its slope and
// curvature in t.
inline DensityLinePoint LineWithBend(const DensityLine& reineke, double logMeanSquare, const CubicPoint& bend) {
    return {reineke.logStemsAtOneInch + 0.5 * reineke.slope * logMeanSquare - kYoungStandPower * bend.value,
            reineke.slope - kYoungStandBend * kYoungStandPower * bend.slope,
            -0.5 * kYoungStandBend * kYoungStandBend * kYoungStandPower * bend.curvature};
}

// The line from its bend computed (to build and check the table).
inline DensityLinePoint ExactSelfThinningLineAt(const DensityLine& reineke, double logMeanSquare) {
    return LineWithBend(reineke, logMeanSquare, ExactBend(BendArgument(logMeanSquare)));
}

inline DensityLinePoint SelfThinningLineAt(const DensityLine& reineke, double logMeanSquare) {
    return LineWithBend(reineke, logMeanSquare, kBendTable.At(BendArgument(logMeanSquare), ExactBend));
}

// Stems per acre on the self-thinning line at quadratic mean DBH D (in), of the species or
// from its Reineke line (computed once by a caller that asks often).
double SelfThinningStems(const DensityLine& reineke, double dbh);
double SelfThinningStems(const HardwoodSpecies& species, double dbh);

// Annual basal-area growth (ft2) of a tree of DBH D with BAL ft2/acre in larger trees ...
double AnnualBasalAreaGrowth(const HardwoodSpecies& species, double siteIndex, double dbh,
                             double basalAreaLarger);
// ... as the growth of the tree's size, b1 SI (1 - e^(-b2 D)), 0 where there is none, times
// the competition's share e^(-b3 BAL): the size's growth once for two competitions.
double PotentialBasalAreaGrowth(const HardwoodSpecies& species, double siteIndex, double dbh);
inline double CompetedBasalAreaGrowth(const HardwoodSpecies& species, double potential, double basalAreaLarger) {
    return potential == 0 ? 0 : potential * std::exp(-species.g3 * std::max(0.0, basalAreaLarger));
}

// Honer's total inside-bark tree volume: ft3 from D (in) and H (ft) ...
double TreeVolumeCubicFeet(const HardwoodSpecies& species, double dbhIn, double heightFt);
// ... and m3 from D (cm) and H (m), with the metric bark term.
double TreeVolumeCubicMetres(const HardwoodSpecies& species, double dbhCm, double heightM);
// The metric bark factor K = 1 - 0.04365 b2.
double HonerBarkFactor(const HardwoodSpecies& species);
// Honer's merchantable ratio r1 + r2 X + r3 X^2 for X, never below 0.
inline double MerchantableRatio(const HardwoodSpecies& s, double x) {
    const double ratio = s.ratio1 + s.ratio2 * x + s.ratio3 * x * x;
    return ratio > 0 ? ratio : 0;
}
// The board feet per cubic foot of total volume for X (the published board-foot ratio in the
// merchantable-ratio form), never below 0.
inline double BoardFootRatio(double x) {
    const double ratio = 5.4332 - 1.6281 * x - 4.471 * x * x;
    return ratio > 0 ? ratio : 0;
}

// The regularized upper incomplete gamma function Q(a, x), a > 0, x >= 0.
double UpperIncompleteGammaQ(double a, double x);

}  // namespace kvr
