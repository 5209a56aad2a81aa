#include "hardwood_stand.h"

#include "hardwood_cubic_steps.h"
#include "hardwood_equations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace kvr {
namespace {

// E[D^2] = scale^2 Gamma(1 + 2/c): the Weibull's second moment gives its scale from the qmd.
constexpr double kSecondMomentShape = 1 + 2 / kWeibullShape;

// x^c for the shape c = 2.5, without the general power function.
static_assert(kWeibullShape == 2.5);
double PowShape(double x) { return x * x * std::sqrt(x); }

// Volumes are summed over this many classes of equal width in DBH / scale up to
// kLastClassLimit, and one open class of the few trees beyond it (0.01 % of the stems).
constexpr int kVolumeClasses = 16;
const double kLastClassLimit = std::pow(-std::log(1e-4), 1 / kWeibullShape);

// The share of the basal area in trees above DBH / scale = x: Q(1 + 2/c, x^c), and its
// derivative -c x^(c+1) e^(-x^c) / Gamma(1 + 2/c).
double ExactBasalAreaShareAbove(double x) {
    return x <= 0 ? 1 : UpperIncompleteGammaQ(kSecondMomentShape, PowShape(x));
}
double BasalAreaShareSlope(double x) {
    if (x <= 0) return 0;
    return -kWeibullShape * std::pow(x, kWeibullShape + 1) * std::exp(-PowShape(x)) /
           std::tgamma(kSecondMomentShape);
}

// The same beyond the table (x^c > 32, a share below 1e-12): the asymptotic series
// Q(a, z) = z^(a-1) e^-z / Gamma(a) (1 + (a-1)/z + (a-1)(a-2)/z^2 + ...), to its fourth term
// (relative error below 1e-6 of a share below 1e-12).
double BasalAreaShareFarAbove(double x) {
    constexpr double a = kSecondMomentShape;
    static const double kLogGamma = std::lgamma(a);
    const double z = PowShape(x);
    const double series = 1 + (a - 1) / z * (1 + (a - 2) / z * (1 + (a - 3) / z));
    return std::exp((a - 1) * std::log(z) - z - kLogGamma) * series;
}

// The mean square DBH of the largest trees, a share e^-L of the stems, over the stand's:
// Q(1 + 2/c, L) e^L, and its slope in L, e^L Q(1 + 2/c, L) - L^(2/c) / Gamma(1 + 2/c).
double ExactLargestMeanSquareRatio(double logRatio) {
    return UpperIncompleteGammaQ(kSecondMomentShape, logRatio) * std::exp(logRatio);
}
// The slope from the ratio itself, so that a table of both evaluates the gamma function once.
double LargestMeanSquareRatioSlope(double logRatio, double ratio) {
    return ratio - std::pow(logRatio, kSecondMomentShape - 1) / std::tgamma(kSecondMomentShape);
}
// The ratio is tabulated in steps of kTabulatedLogRatio / kLogRatioSteps from the
// kExactLogRatioSteps-th step to kTabulatedLogRatio.
constexpr int kLogRatioSteps = 1024;
constexpr int kExactLogRatioSteps = 8;
constexpr double kTabulatedLogRatio = 12.0;

// Basal-area shares are tabulated at this many equal steps of DBH / scale up to
// kTabulatedLimit (beyond it lie 1e-16 of the stems) and interpolated between them by cubic
// Hermite polynomials from the exact values and slopes (error below 1e-12).
constexpr int kShareSteps = 1024;
constexpr double kTabulatedLimit = 4.0;

// Halley's step towards a root of f from f and its first and second derivatives,
// 2 f f' / (2 f'^2 - f f''): Newton's, corrected for the bend of f. Far from the root, where
// the correction would more than double the step, Newton's own.
double HalleyStep(double f, double slope, double curvature) {
    const double denominator = 2 * slope * slope - f * curvature;
    return denominator > slope * slope ? 2 * f * slope / denominator : f / slope;
}

// What depends only on the Weibull shape, the same for every stand, computed once: the scale
// per unit of quadratic mean DBH, the basal-area share above the quadratic mean tree, the
// table of basal-area shares, and the volume classes' limits (as DBH / scale) with the
// shares of the stems and the basal area above each.
struct WeibullShapeTable {
    double scalePerQmd = 0;
    double basalAreaShareAboveQmd = 0;
    CubicSteps<kShareSteps> share;
    CubicSteps<kLogRatioSteps - kExactLogRatioSteps> largest;
    std::array<double, kVolumeClasses + 1> limit{};
    std::array<double, kVolumeClasses + 1> stemShareAbove{};
    std::array<double, kVolumeClasses + 1> basalAreaShareAbove{};
    // Each class's share of the stems and its quadratic mean DBH over the stand's (the last
    // class is open above).
    std::array<double, kVolumeClasses + 1> classStemShare{};
    std::array<double, kVolumeClasses + 1> classQmdRatio{};

    // The share of the basal area above DBH / scale = x: 1 from x = 0 down, the asymptotic
    // series beyond the table.
    double BasalAreaShareAbove(double x) const {
        return share.Value(x, [](double outside) { return outside <= 0 ? 1 : BasalAreaShareFarAbove(outside); });
    }
    // The ratio of the mean square DBH of the largest e^-L of the stems to the stand's ...
    double LargestMeanSquareRatio(double logRatio) const {
        return largest.Value(logRatio, [](double outside) { return outside <= 0 ? 1 : ExactLargestMeanSquareRatio(outside); });
    }
    // ... with its first and second derivatives in L: 1 from L = 0 down, where the largest
    // trees are all; near 0, where the slope's L^(2/c) bends too sharply for the cubics, and
    // beyond the table, computed.
    CubicPoint LargestMeanSquareRatioAndSlopes(double logRatio) const {
        return largest.At(logRatio, [](double outside) {
            if (outside <= 0) return CubicPoint{1, 0, 0};
            const double ratio = ExactLargestMeanSquareRatio(outside);
            const double slope = LargestMeanSquareRatioSlope(outside, ratio);
            return CubicPoint{ratio, slope,
                              slope - (kSecondMomentShape - 1) * std::pow(outside, kSecondMomentShape - 2) /
                                          std::tgamma(kSecondMomentShape)};
        });
    }
};

const WeibullShapeTable kShapeTable = [] {
    WeibullShapeTable t;
    t.scalePerQmd = 1 / std::sqrt(std::tgamma(kSecondMomentShape));
    t.share.Fit(0, kTabulatedLimit / kShareSteps,
                [](double x) { return ValueAndSlope{ExactBasalAreaShareAbove(x), BasalAreaShareSlope(x)}; });
    t.largest.Fit(kExactLogRatioSteps * kTabulatedLogRatio / kLogRatioSteps, kTabulatedLogRatio / kLogRatioSteps,
                  [](double logRatio) {
        const double ratio = ExactLargestMeanSquareRatio(logRatio);
        return ValueAndSlope{ratio, LargestMeanSquareRatioSlope(logRatio, ratio)};
    });
    t.basalAreaShareAboveQmd = ExactBasalAreaShareAbove(1 / t.scalePerQmd);
    for (int i = 0; i <= kVolumeClasses; ++i) {
        const double x = kLastClassLimit * i / kVolumeClasses;
        t.limit[i] = x;
        t.stemShareAbove[i] = std::exp(-PowShape(x));
        t.basalAreaShareAbove[i] = ExactBasalAreaShareAbove(x);
    }
    for (int i = 0; i <= kVolumeClasses; ++i) {
        const bool open = i == kVolumeClasses;
        t.classStemShare[i] = t.stemShareAbove[i] - (open ? 0 : t.stemShareAbove[i + 1]);
        const double basalAreaShare = t.basalAreaShareAbove[i] - (open ? 0 : t.basalAreaShareAbove[i + 1]);
        t.classQmdRatio[i] = std::sqrt(basalAreaShare / t.classStemShare[i]);
    }
    return t;
}();

const WeibullShapeTable& ShapeTable() { return kShapeTable; }

}  // namespace

DbhDistribution::DbhDistribution(double stems, double qmd)
    : stems_(std::max(0.0, stems)), qmd_(std::max(0.0, qmd)), scale_(qmd_ * ShapeTable().scalePerQmd) {}

double DbhDistribution::StemsAbove(double d) const {
    if (scale_ <= 0) return 0;
    if (d <= 0) return stems_;
    return stems_ * std::exp(-PowShape(d / scale_));
}

double DbhDistribution::BasalAreaAbove(double d) const {
    if (scale_ <= 0) return 0;
    return kBasalAreaFactor * stems_ * qmd_ * qmd_ * ShapeTable().BasalAreaShareAbove(d / scale_);
}

double DbhDistribution::QmdOfLargest(double count) const {
    if (count >= stems_ || count <= 0 || scale_ <= 0) return qmd_;
    const double meanSquare = qmd_ * qmd_ * ShapeTable().LargestMeanSquareRatio(std::log(stems_ / count));
    return std::max(qmd_, std::sqrt(meanSquare));
}

StandHeightCurve::StandHeightCurve(double topHeight, double dominantDbh, double ht2)
    : topHeight_(topHeight), ht2_(ht2),
      scale_((topHeight - kBreastHeightFt) * std::exp(-ht2 / (dominantDbh + 1))) {}

double StandHeightCurve::HeightAt(double dbh) const {
    if (dbh <= 0 || topHeight_ <= kBreastHeightFt) return 0;
    return kBreastHeightFt + scale_ * std::exp(ht2_ / (dbh + 1));
}

double HardwoodStand::BasalArea() const { return kBasalAreaFactor * qmd * qmd * stems; }

HardwoodStand InitialStand(const HardwoodSpecies& species, double siteIndex, double age) {
    return InitialStandAtTopHeight(species, TopHeight(species, siteIndex, age));
}

namespace {

// The qmd of a stand on the self-thinning line whose dominant trees (the largest
// kTopHeightStemsPerAcre) have DBH `dominant`: the stems follow from the qmd and the qmd from the
// dominant trees' share of the distribution, which depends on the stems. Solved by Halley's
// steps on g(q) = q S(L) - dominant, S = sqrt(R) the ratio of the dominant trees' qmd to the
// stand's and L = ln N(q) - ln n the logarithm of the stems over the dominant trees', with
// dL/dq = slope / q from the line (DbhDistribution::QmdOfLargest of the stand on the line,
// from the line's logarithm of the stems without the stems themselves).
double QmdForDominant(const DensityLine& reineke, double dominant) {
    static const double kLogTopHeightStems = std::log(kTopHeightStemsPerAcre);
    // The dominant trees' DBH is 1.2 to 2 times the stand's quadratic mean DBH. From there
    // Halley's steps take 3 (at most 4) evaluations over every species, site and age; the cap of
    // 60 only ends the loop should a NaN or a degenerate line never give a small step.
    double qmd = dominant / 1.5;
    for (int i = 0; i < 60; ++i) {
        const DensityLinePoint line = SelfThinningLineAt(reineke, 2 * std::log(qmd));
        const auto ratio = ShapeTable().LargestMeanSquareRatioAndSlopes(line.logStems - kLogTopHeightStems);
        const double s = std::sqrt(ratio.value);
        const double sSlope = 0.5 * ratio.slope / s;
        const double sCurvature = (0.5 * ratio.curvature - sSlope * sSlope) / s;
        const double g = qmd * s - dominant;
        const double slope = s + sSlope * line.slope;
        const double curvature =
            (sSlope * line.slope + sCurvature * line.slope * line.slope + 2 * sSlope * line.slopeChange) / qmd;
        const double step = HalleyStep(g, slope, curvature);
        const double next = std::clamp(qmd - step, 1e-6 * dominant, dominant);
        // Halley's error falls with the cube of the step: after one below 1e-6 of the DBH the
        // qmd is exact to the last digits without computing the line once more.
        if (!(std::fabs(next - qmd) > 1e-6 * dominant)) return next;
        qmd = next;
    }
    return qmd;
}

}  // namespace

HardwoodStand InitialStandAtTopHeight(const HardwoodSpecies& species, double topHeight) {
    const double dominant = RegionalDbhForHeight(species, topHeight);
    if (dominant <= 0) return {};
    // No more stems than the dominant trees: they are the stand.
    const DensityLine reineke = ReinekeLine(species);
    const double dominantStems = SelfThinningStems(reineke, dominant);
    if (dominantStems <= kTopHeightStemsPerAcre) return {dominantStems, dominant};
    const double qmd = QmdForDominant(reineke, dominant);
    return {SelfThinningStems(reineke, qmd), qmd};
}

namespace {

// Self-thinning kills suppressed trees, smaller than the mean (kMortalityDiameterRatio r of
// its qmd): the survivors keep the basal area of the stand less that of the dead, and lie on
// the line. With N stems of mean square m above the line, the survivors' share sigma of N
// gives them q^2 = m (1 - r^2 + r^2 sigma) / sigma, and lying on the line means
// f(u) = u + ln N - ln N_line(q^2) = 0 for u = ln sigma. f is increasing in u and f(0) > 0:
// the root lies below 0.
constexpr double kDeadSquare = kMortalityDiameterRatio * kMortalityDiameterRatio;

// The survivors' gain in the logarithm of the mean square and its derivatives depend on u
// alone. Each step of a year's self-thinning needs them, and an exponential followed by a
// logarithm made the longest wait of the step: the gain is tabulated at kGainStepsPerUnit
// steps per unit of u from -kGainTableLimit to 0 (survivors down to 14 % of the stems in a
// year) as cubic steps (error below 1e-13); beyond, computed.
constexpr double kGainTableLimit = 2;
constexpr int kGainStepsPerUnit = 256;
constexpr int kGainSteps = static_cast<int>(kGainTableLimit) * kGainStepsPerUnit;

MeanSquareGain ExactMeanSquareGain(double u) {
    const double share = std::exp(u);
    const double kept = 1 - kDeadSquare + kDeadSquare * share;
    return {std::log(kept) - u, kDeadSquare * share / kept - 1,
            kDeadSquare * (1 - kDeadSquare) * share / (kept * kept)};
}

const CubicSteps<kGainSteps> kGainTable = [] {
    CubicSteps<kGainSteps> table;
    table.Fit(-kGainTableLimit, 1.0 / kGainStepsPerUnit, [](double u) {
        const MeanSquareGain gain = ExactMeanSquareGain(u);
        return ValueAndSlope{gain.value, gain.slope};
    });
    return table;
}();

}  // namespace

MeanSquareGain SurvivorsMeanSquareGain(double u) {
    const CubicPoint gain = kGainTable.At(u, [](double outside) {
        const MeanSquareGain exact = ExactMeanSquareGain(outside);
        return CubicPoint{exact.value, exact.slope, exact.curvature};
    });
    return {gain.value, gain.slope, gain.curvature};
}

StandGrowth::StandGrowth(const HardwoodSpecies& species, double siteIndex)
    : species_(&species), siteIndex_(siteIndex), reineke_(ReinekeLine(species)) {}

HardwoodStand GrowOneYear(const HardwoodSpecies& species, double siteIndex, const HardwoodStand& stand) {
    return StandGrowth(species, siteIndex).GrowOneYear(stand);
}

HardwoodStand StandGrowth::GrowOneYear(const HardwoodStand& stand, double leastSurvivingShare) const {
    if (stand.stems <= 0 || stand.qmd <= 0) return stand;
    const double aboveQmd = ShapeTable().basalAreaShareAboveQmd;
    const double potential = PotentialBasalAreaGrowth(*species_, siteIndex_, stand.qmd);
    double growth = CompetedBasalAreaGrowth(*species_, potential, stand.BasalArea() * aboveQmd);
    if (stand.lineShare < kFullOccupancyShare) {
        // Below full occupancy: no more than its share of a fully stocked stand of its size.
        const double fullStems = SelfThinningStems(reineke_, stand.qmd);
        const double fullBasalArea = kBasalAreaFactor * stand.qmd * stand.qmd * fullStems;
        const double full = fullStems * CompetedBasalAreaGrowth(*species_, potential, fullBasalArea * aboveQmd);
        growth = std::min(growth, stand.lineShare / kFullOccupancyShare * full / stand.stems);
    }
    // Released trees take over the space of the trees they overtop: the stand's basal-area
    // growth stays the growth equation's, laid on fewer stems, each growing 1 + release times
    // as fast.
    const double grownSquare = stand.qmd * stand.qmd + growth / kBasalAreaFactor;
    const double meanSquare = stand.qmd * stand.qmd + (1 + stand.release) * growth / kBasalAreaFactor;
    const double stems = stand.stems * grownSquare / meanSquare;
    const double nextRelease = stand.release * kReleaseKeptPerYear;
    const double lineShare = stand.lineShare;
    const double nextShare = 1 - (1 - lineShare) * (1 - kLineRecoveryPerYear);
    // How far above its line the grown stand lies, in logarithms.
    const double logMeanSquare = std::log(meanSquare);
    const double logStems = std::log(stems);
    const double logShare = lineShare == 1 ? 0 : std::log(lineShare);
    const DensityLinePoint line = SelfThinningLineAt(reineke_, logMeanSquare);
    const double excess = logStems - (line.logStems + logShare);
    if (!(excess > 0)) return {stems, std::sqrt(meanSquare), nextShare, nextRelease};
    // Halley's steps on u = ln sigma, the first from u = 0 with what is known there (the gain
    // is 0 at u = 0, its slope r^2 - 1 and its curvature r^2 (1 - r^2)).
    const double slopeAtZero = 1 - 0.5 * line.slope * (kDeadSquare - 1);
    const double curvatureAtZero = -0.5 * (line.slopeChange * (kDeadSquare - 1) * (kDeadSquare - 1) +
                                           line.slope * kDeadSquare * (1 - kDeadSquare));
    double u = -HalleyStep(excess, slopeAtZero, curvatureAtZero);
    // f is the logarithm of the survivors over the line's stems: below 1e-11 the stems are
    // those of the line to 11 digits, far beyond the 6 the tables print. The loop mostly ends
    // after one evaluation (at most two over every species, site and treatment); the cap of 60
    // only ends it should a NaN never pass either test.
    for (int i = 0; i < 60; ++i) {
        u = std::min(0.0, u);
        const MeanSquareGain gain = SurvivorsMeanSquareGain(u);
        const DensityLinePoint at = SelfThinningLineAt(reineke_, logMeanSquare + gain.value);
        const double f = u + logStems - at.logStems - logShare;
        if (std::fabs(f) < 1e-11) break;
        const double slope = 1 - 0.5 * at.slope * gain.slope;
        const double curvature = -0.5 * (at.slopeChange * gain.slope * gain.slope + at.slope * gain.curvature);
        const double step = HalleyStep(f, slope, curvature);
        u -= step;
        // Halley's error falls with the cube of the step and f''' is of order 1: after a step
        // below 1e-4 f is below 1e-12, and the stand there is the root without computing the
        // line once more to see it.
        if (std::fabs(step) < 1e-4) break;
    }
    u = std::min(0.0, u);
    const double share = std::exp(u);
    if (share < leastSurvivingShare)
        return OnLine({stems, stand.qmd, nextShare, nextRelease}, stems * leastSurvivingShare);
    const double kept = 1 - kDeadSquare + kDeadSquare * share;
    return {stems * share, std::sqrt(meanSquare * kept / share), nextShare, nextRelease};
}

HardwoodStand StandGrowth::OnLine(const HardwoodStand& stand, double stems) const {
    // Newton's steps on x = ln q^2 for ln N_line(x) + ln s = ln N, from the stand's qmd (the
    // line is smooth and falls with x). A step below 1e-12 leaves the qmd exact to the last
    // digits; the cap of 60 only ends the loop should a NaN never give a small step.
    const double target = std::log(stems) - std::log(stand.lineShare);
    double x = stand.qmd > 0 ? 2 * std::log(stand.qmd) : 0;
    for (int i = 0; i < 60; ++i) {
        const DensityLinePoint at = SelfThinningLineAt(reineke_, x);
        const double step = (at.logStems - target) / (0.5 * at.slope);
        x -= step;
        if (!(std::fabs(step) > 1e-12)) break;
    }
    return {stems, std::exp(0.5 * x), stand.lineShare, stand.release};
}

HardwoodStand StandGrowth::AfterThinning(const HardwoodStand& thinned, double releasedShare) const {
    HardwoodStand out = thinned;
    if (thinned.stems <= 0 || thinned.qmd <= 0) return out;
    out.release = std::max(out.release, kReleasePerRemovedShare * releasedShare);
    const double relative = thinned.stems / (out.lineShare * SelfThinningStems(reineke_, thinned.qmd));
    out.lineShare = std::clamp(out.lineShare * std::pow(relative, kThinnedLineExponent), kLowestLineShare, out.lineShare);
    return out;
}

HardwoodStand CommercialThinning(const HardwoodStand& stand, double percent) {
    const double share = std::clamp(percent, 0.0, 95.0) / 100;
    if (share <= 0 || stand.stems <= 0 || stand.qmd <= 0) return stand;
    const double removedDbh = kThinningDiameterRatio * stand.qmd;
    const double removedBasalArea = share * stand.BasalArea();
    const double removedStems =
        std::min(0.95 * stand.stems, removedBasalArea / (kBasalAreaFactor * removedDbh * removedDbh));
    HardwoodStand thinned = stand;
    thinned.stems = stand.stems - removedStems;
    thinned.qmd = std::sqrt((stand.BasalArea() - removedBasalArea) / (kBasalAreaFactor * thinned.stems));
    return thinned;
}

HardwoodStand PrecommercialThinning(const HardwoodStand& stand, double spacingFt) {
    if (spacingFt <= 0 || stand.stems <= 0) return stand;
    const double residual = 43560 / (spacingFt * spacingFt);
    if (residual >= stand.stems) return stand;
    return {residual, DbhDistribution(stand.stems, stand.qmd).QmdOfLargest(residual), stand.lineShare, stand.release};
}

StandHeightCurve HeightCurve(const HardwoodSpecies& species, const HardwoodStand& stand, double topHeight) {
    const double dominant = DbhDistribution(stand.stems, stand.qmd).QmdOfLargest(kTopHeightStemsPerAcre);
    return {topHeight, dominant, species.ht2};
}

double MerchantableLimit(bool metric) { return metric ? 9 / kCmPerIn : 3.5; }
double SawlogLimit(bool metric) { return metric ? 25 / kCmPerIn : 10; }

StandDescription DescribeStand(const HardwoodSpecies& species, const HardwoodStand& stand,
                               double topHeight, bool metric) {
    StandDescription out;
    if (stand.stems <= 0 || stand.qmd <= 0) return out;
    const WeibullShapeTable& shape = ShapeTable();
    const double scale = stand.qmd * shape.scalePerQmd;
    const StandHeightCurve curve = HeightCurve(species, stand, topHeight);
    out.total = {stand.stems, stand.BasalArea(), stand.qmd, curve.HeightAt(stand.qmd)};

    // Limits of DBH as DBH / scale, with the shares of the stems and the basal area above.
    struct Limit {
        double x, stemShare, basalAreaShare;
    };
    auto limitAt = [&shape](double x) {
        return Limit{x, std::exp(-PowShape(x)), shape.BasalAreaShareAbove(x)};
    };
    const Limit merchantableLimit = limitAt(MerchantableLimit(metric) / scale);
    const Limit sawlogLimit = limitAt(SawlogLimit(metric) / scale);

    // A part of less than one stem per acre is no part: its mean tree would mean nothing.
    auto part = [&](const Limit& limit) {
        StandPart p;
        p.stems = stand.stems * limit.stemShare;
        if (p.stems < 1) return StandPart{};
        p.basalArea = std::min(out.total.basalArea, out.total.basalArea * limit.basalAreaShare);
        p.dbh = std::max(limit.x * scale, std::sqrt(p.basalArea / (kBasalAreaFactor * p.stems)));
        p.height = curve.HeightAt(p.dbh);
        return p;
    };
    out.merchantable = part(merchantableLimit);
    out.sawlog = part(sawlogLimit);

    // Volumes: Honer's tree volume summed over classes of the distribution, each class
    // represented by its quadratic mean tree on the stand's height curve. The part limits
    // split the classes they fall into, so each class lies wholly inside or outside a part;
    // the other classes' stem shares and mean trees come from the table.
    struct Class {
        double lowerX, stems, dbh;
    };
    std::array<Class, kVolumeClasses + 3> classes;
    std::size_t count = 0;
    const Limit partLimits[2] = {merchantableLimit, sawlogLimit};
    std::size_t nextPart = 0;
    auto addSplitClass = [&](const Limit& lower, const Limit& upper) {
        const double stemShare = lower.stemShare - upper.stemShare;
        const double basalAreaShare = lower.basalAreaShare - upper.basalAreaShare;
        if (stemShare <= 0 || basalAreaShare <= 0) return;
        const double dbh = std::clamp(stand.qmd * std::sqrt(basalAreaShare / stemShare), lower.x * scale, upper.x * scale);
        classes[count++] = {lower.x, stand.stems * stemShare, dbh};
    };
    for (int i = 0; i <= kVolumeClasses; ++i) {
        const bool open = i == kVolumeClasses;
        const double upperX = open ? std::numeric_limits<double>::infinity() : shape.limit[i + 1];
        if (nextPart < 2 && partLimits[nextPart].x < upperX) {
            Limit lower{shape.limit[i], shape.stemShareAbove[i], shape.basalAreaShareAbove[i]};
            for (; nextPart < 2 && partLimits[nextPart].x < upperX; ++nextPart) {
                if (partLimits[nextPart].x <= lower.x) continue;
                addSplitClass(lower, partLimits[nextPart]);
                lower = partLimits[nextPart];
            }
            addSplitClass(lower, open ? Limit{upperX, 0, 0}
                                      : Limit{upperX, shape.stemShareAbove[i + 1], shape.basalAreaShareAbove[i + 1]});
        } else {
            classes[count++] = {shape.limit[i], stand.stems * shape.classStemShare[i], stand.qmd * shape.classQmdRatio[i]};
        }
    }

    // Honer's tree volume in both unit systems is factor D^2 / (C1 + C2 / H) with D in in and
    // H in ft (the metric form's 0.3048 cancels its heights in m); the merchantable ratio's X
    // is top^2 (1 + stump / H) / D^2 with the metric tops divided by the bark factor K.
    const double bark = HonerBarkFactor(species);
    const double volumeFactor = metric ? 0.0043891 * kCmPerIn * kCmPerIn * bark * bark * kStemsPerHaPerAcre : 1;
    const double stumpFt = metric ? 0.15 / kMPerFt : 0.5;
    const double merchantableTop = metric ? 7.6 / kCmPerIn / bark : 3;  // 7.6 cm or 3 in
    const double sawlogTop = metric ? 20 / kCmPerIn / bark : 8;         // 20 cm or 8 in
    const double merchantableTop2 = merchantableTop * merchantableTop;
    const double sawlogTop2 = sawlogTop * sawlogTop;
    const bool hasMerchantable = out.merchantable.stems > 0;
    const bool hasSawlog = out.sawlog.stems > 0;
    // The heights first, then the volumes: the second loop has no calls, so the divisions of
    // one class overlap those of the next.
    std::array<double, kVolumeClasses + 3> heights;
    for (std::size_t i = 0; i < count; ++i) heights[i] = curve.HeightAt(classes[i].dbh);
    for (std::size_t i = 0; i < count; ++i) {
        const double stems = classes[i].stems;
        const double dbh = classes[i].dbh;
        const double height = heights[i];
        if (stems <= 1e-12 || height <= 0) continue;
        const double inverseHeight = 1 / height;
        const double divisor = species.honerC1 + species.honerC2 * inverseHeight;
        if (divisor <= 0) continue;
        const double dbh2 = dbh * dbh;
        const double classVolume = volumeFactor * dbh2 * stems / divisor;
        out.totalVolume += classVolume;

        const double perTop2 = (1 + stumpFt * inverseHeight) / dbh2;
        if (hasMerchantable && classes[i].lowerX >= merchantableLimit.x) {
            // Merchantable top 7.6 cm (3 in), stump 15 cm (6 in).
            out.merchantableVolume += classVolume * MerchantableRatio(species, merchantableTop2 * perTop2);
        }
        if (hasSawlog && classes[i].lowerX >= sawlogLimit.x) {
            // Sawlog top 20 cm (8 in), stump 15 cm (6 in); board feet in imperial units.
            const double x = sawlogTop2 * perTop2;
            out.sawlogVolume += classVolume * (metric ? MerchantableRatio(species, x) : BoardFootRatio(x));
        }
    }
    return out;
}

}  // namespace kvr
