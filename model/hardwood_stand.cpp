#include "hardwood_stand.h"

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
constexpr int kLogRatioSteps = 1024;
constexpr double kTabulatedLogRatio = 12.0;

// Basal-area shares are tabulated at this many equal steps of DBH / scale up to
// kTabulatedLimit (beyond it lie 1e-16 of the stems) and interpolated between them by cubic
// Hermite polynomials from the exact values and slopes (error below 1e-12).
constexpr int kShareSteps = 1024;
constexpr double kTabulatedLimit = 4.0;

// The cubic Hermite polynomial through points i and i + 1, a step h apart, with their values
// and slopes, at t (0 to 1) of the way from i to i + 1.
template <std::size_t N>
double HermiteStep(const std::array<double, N>& value, const std::array<double, N>& slope, std::size_t i, double t,
                   double h) {
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * value[i] + (t3 - 2 * t2 + t) * h * slope[i] +
           (-2 * t3 + 3 * t2) * value[i + 1] + (t3 - t2) * h * slope[i + 1];
}

// Cubic Hermite interpolation at `position` (in steps of width h) from tabulated values and
// slopes.
template <std::size_t N>
double Hermite(const std::array<double, N>& value, const std::array<double, N>& slope, double position, double h) {
    const auto i = static_cast<std::size_t>(position);
    return HermiteStep(value, slope, i, position - static_cast<double>(i), h);
}

// What depends only on the Weibull shape, the same for every stand, computed once: the scale
// per unit of quadratic mean DBH, the basal-area share above the quadratic mean tree, the
// table of basal-area shares, and the volume classes' limits (as DBH / scale) with the
// shares of the stems and the basal area above each.
struct WeibullShapeTable {
    double scalePerQmd = 0;
    double basalAreaShareAboveQmd = 0;
    std::array<double, kShareSteps + 1> share{};
    std::array<double, kShareSteps + 1> slope{};
    std::array<double, kLogRatioSteps + 1> largest{};
    std::array<double, kLogRatioSteps + 1> largestSlope{};
    std::array<double, kVolumeClasses + 1> limit{};
    std::array<double, kVolumeClasses + 1> stemShareAbove{};
    std::array<double, kVolumeClasses + 1> basalAreaShareAbove{};
    // Each class's share of the stems and its quadratic mean DBH over the stand's (the last
    // class is open above).
    std::array<double, kVolumeClasses + 1> classStemShare{};
    std::array<double, kVolumeClasses + 1> classQmdRatio{};

    double BasalAreaShareAbove(double x) const {
        if (x <= 0) return 1;
        const double position = x * (kShareSteps / kTabulatedLimit);
        if (!(position < kShareSteps)) return BasalAreaShareFarAbove(x);
        return Hermite(share, slope, position, kTabulatedLimit / kShareSteps);
    }
    // The ratio of the mean square DBH of the largest e^-L of the stems to the stand's.
    double LargestMeanSquareRatio(double logRatio) const {
        if (logRatio <= 0) return 1;
        const double position = logRatio * (kLogRatioSteps / kTabulatedLogRatio);
        // Near 0 the slope's L^(2/c) bends too sharply for the cubics: exact there.
        if (position < 8 || !(position < kLogRatioSteps)) return ExactLargestMeanSquareRatio(logRatio);
        return Hermite(largest, largestSlope, position, kTabulatedLogRatio / kLogRatioSteps);
    }
};

const WeibullShapeTable kShapeTable = [] {
    WeibullShapeTable t;
    t.scalePerQmd = 1 / std::sqrt(std::tgamma(kSecondMomentShape));
    for (int i = 0; i <= kShareSteps; ++i) {
        const double x = kTabulatedLimit * i / kShareSteps;
        t.share[i] = ExactBasalAreaShareAbove(x);
        t.slope[i] = BasalAreaShareSlope(x);
    }
    for (int i = 0; i <= kLogRatioSteps; ++i) {
        const double logRatio = kTabulatedLogRatio * i / kLogRatioSteps;
        t.largest[i] = ExactLargestMeanSquareRatio(logRatio);
        t.largestSlope[i] = LargestMeanSquareRatioSlope(logRatio, t.largest[i]);
    }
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

// A stand on its density line N = A q^b whose dominant trees (the largest kTopHeightStems) have
// the quadratic mean DBH D: with L = ln(N / kTopHeightStems) their mean square is q^2 R2(L),
// so ln D = (L - c) / b + ln R2(L) / 2 with c = ln(A / kTopHeightStems). The part that does
// not depend on the species, G(L) = L / b + ln R2(L) / 2, falls steadily with L; it is
// tabulated once for each of the two lines' slopes and inverted by cubic Hermite
// interpolation in G from exact values and slopes dL/dG = 1 / G'(L).
// G is tabulated at the points of the table of the largest trees' mean square ratio R2 and
// taken from its values and slopes.
constexpr int kDominanceSteps = kLogRatioSteps;
constexpr double kTabulatedDominance = kTabulatedLogRatio;

struct DominanceTable {
    std::array<double, kDominanceSteps + 1> logRatio{};
    std::array<double, kDominanceSteps + 1> dominance{};   // G, falling
    std::array<double, kDominanceSteps + 1> inverseSlope{};  // dL/dG

    explicit DominanceTable(double slope) {
        for (int i = 0; i <= kDominanceSteps; ++i) {
            logRatio[i] = kTabulatedDominance * i / kDominanceSteps;
            const double ratio = ShapeTable().largest[i];
            dominance[i] = logRatio[i] / slope + 0.5 * std::log(ratio);
            inverseSlope[i] = 1 / (1 / slope + 0.5 * ShapeTable().largestSlope[i] / ratio);
        }
    }

    // L for G = g, for g from G(0) = 0 down to G at the table's end; NaN beyond it.
    double LogRatioAt(double g) const {
        if (!(g >= dominance[kDominanceSteps]) || g > 0) return std::numeric_limits<double>::quiet_NaN();
        // The first point at or below g.
        const auto at = std::lower_bound(dominance.begin(), dominance.end(), g, std::greater<double>());
        const std::size_t upper = std::max<std::size_t>(1, static_cast<std::size_t>(at - dominance.begin()));
        const std::size_t i = upper - 1;
        const double h = dominance[upper] - dominance[i];
        return HermiteStep(logRatio, inverseSlope, i, (g - dominance[i]) / h, h);
    }
};

const DominanceTable kReinekeDominance(kReinekeSlope);
const DominanceTable kYoungDominance(kYoungLineSlope);

// The qmd of a stand on the line whose dominant trees have DBH `dominant`, by secant steps on
// q R(q) = dominant (for stands beyond the table: more than e^12 times the dominant stems).
double QmdForDominantBySecant(const HardwoodSpecies& species, double dominant) {
    auto miss = [&](double qmd) {
        const double stems = SelfThinningStems(species, qmd);
        return DbhDistribution(stems, qmd).QmdOfLargest(kTopHeightStemsPerAcre) - dominant;
    };
    double q0 = dominant / 2;
    double f0 = miss(q0);
    double q1 = dominant / 1.5;
    double f1 = miss(q1);
    for (int i = 0; i < 60 && std::fabs(q1 - q0) > 1e-10 * dominant && f1 != f0; ++i) {
        const double q2 = std::clamp(q1 - f1 * (q1 - q0) / (f1 - f0), 1e-6 * dominant, dominant);
        q0 = q1;
        f0 = f1;
        q1 = q2;
        f1 = miss(q1);
    }
    return q1;
}

// The qmd of a stand on one straight density line whose dominant trees have DBH `dominant`.
double QmdOnLine(const HardwoodSpecies& species, const DensityLine& line, const DominanceTable& table,
                 double dominant) {
    const double c = line.logStemsAtOneInch - std::log(kTopHeightStemsPerAcre);
    const double g = std::log(dominant) + c / line.slope;
    if (g >= 0) return dominant;  // no more stems than the dominant trees: they are the stand
    const double logRatio = table.LogRatioAt(g);
    return std::isnan(logRatio) ? QmdForDominantBySecant(species, dominant) : std::exp((logRatio - c) / line.slope);
}

}  // namespace

HardwoodStand InitialStandAtTopHeight(const HardwoodSpecies& species, double topHeight) {
    const double dominant = RegionalDbhForHeight(species, topHeight);
    if (dominant <= 0) return {};
    // The stems follow from the qmd and the qmd from the dominant trees' share of the
    // distribution, which depends on the stems: solved once for all species (above), on
    // Reineke's line, or on the young stands' line where the stand lies below its start (both
    // lines meet there and the qmd grows with the dominant DBH on either).
    double qmd = QmdOnLine(species, ReinekeLine(species), kReinekeDominance, dominant);
    if (qmd < kYoungLineDbh) qmd = QmdOnLine(species, YoungStandLine(species), kYoungDominance, dominant);
    return {SelfThinningStems(species, qmd), qmd};
}

namespace {

// Self-thinning kills suppressed trees, smaller than the mean (kMortalityDiameterRatio r of
// its qmd): the survivors keep the basal area of the stand less that of the dead, and lie on
// the line N = A q^b. With N stems of mean square m above the line, the survivors' share
// sigma of N gives them q^2 = m (1 - r^2 + r^2 sigma) / sigma, and lying on the line means
// g(sigma) = (1 + b/2) ln sigma - (b/2) ln(1 - r^2 + r^2 sigma) = -delta, where
// delta = ln(N / A m^(b/2)) is how far above the line the stand lies. sigma depends on
// delta and the slope alone: it is tabulated once over delta for each of the two lines and
// interpolated by cubic Hermite polynomials from exact values and slopes; beyond the table
// Newton's method finds it.
constexpr double kDeadSquare = kMortalityDiameterRatio * kMortalityDiameterRatio;
constexpr int kExcessSteps = 512;
constexpr double kTabulatedExcess = 1.0;

struct SurvivorTable {
    double halfSlope;
    std::array<double, kExcessSteps + 1> share{};
    std::array<double, kExcessSteps + 1> slope{};  // d sigma / d delta = -1 / g'(sigma)

    explicit SurvivorTable(double lineSlope) : halfSlope(lineSlope / 2) {
        for (int i = 0; i <= kExcessSteps; ++i) {
            share[i] = ExactShare(kTabulatedExcess * i / kExcessSteps);
            slope[i] = -1 / ShareLogSlope(share[i]);
        }
    }

    double ShareLog(double sigma) const {
        return (1 + halfSlope) * std::log(sigma) - halfSlope * std::log(1 - kDeadSquare + kDeadSquare * sigma);
    }
    double ShareLogSlope(double sigma) const {
        return (1 + halfSlope) / sigma - halfSlope * kDeadSquare / (1 - kDeadSquare + kDeadSquare * sigma);
    }

    // The survivors' share at an excess delta >= 0, by Newton's method on ln sigma: g is
    // increasing and concave in sigma, and convex in ln sigma, so steps from ln sigma = 0
    // (where g = 0 >= -delta) approach the root from above without passing it.
    double ExactShare(double excess) const {
        double logShare = 0;
        for (int i = 0; i < 100; ++i) {
            const double sigma = std::exp(logShare);
            const double step = (ShareLog(sigma) + excess) / (sigma * ShareLogSlope(sigma));
            logShare -= step;
            if (std::fabs(step) < 1e-14) break;
        }
        return std::exp(logShare);
    }

    double ShareAt(double excess) const {
        const double position = excess * (kExcessSteps / kTabulatedExcess);
        if (!(position < kExcessSteps)) return ExactShare(excess);
        return Hermite(share, slope, position, kTabulatedExcess / kExcessSteps);
    }
};

const SurvivorTable& ReinekeSurvivors() {
    static const SurvivorTable table(kReinekeSlope);
    return table;
}
const SurvivorTable& YoungSurvivors() {
    static const SurvivorTable table(kYoungLineSlope);
    return table;
}

}  // namespace

StandGrowth::StandGrowth(const HardwoodSpecies& species, double siteIndex)
    : species_(&species), siteIndex_(siteIndex), reineke_(ReinekeLine(species)), young_(YoungStandLine(species)) {}

HardwoodStand GrowOneYear(const HardwoodSpecies& species, double siteIndex, const HardwoodStand& stand) {
    return StandGrowth(species, siteIndex).GrowOneYear(stand);
}

HardwoodStand StandGrowth::GrowOneYear(const HardwoodStand& stand) const {
    if (stand.stems <= 0 || stand.qmd <= 0) return stand;
    const double larger = stand.BasalArea() * ShapeTable().basalAreaShareAboveQmd;
    const double growth = AnnualBasalAreaGrowth(*species_, siteIndex_, stand.qmd, larger);
    const double meanSquare = stand.qmd * stand.qmd + growth / kBasalAreaFactor;
    // How far above its density line N = A q^b the grown stand lies, in logarithms: the line
    // of the grown stand's size.
    const bool young = meanSquare < kYoungLineDbh * kYoungLineDbh;
    const DensityLine& line = young ? young_ : reineke_;
    const double excess = std::log(stand.stems) - (line.logStemsAtOneInch + line.slope / 2 * std::log(meanSquare));
    if (!(excess > 0)) return {stand.stems, std::sqrt(meanSquare)};
    const double share = std::min(1.0, (young ? YoungSurvivors() : ReinekeSurvivors()).ShareAt(excess));
    return {stand.stems * share, std::sqrt(meanSquare * (1 - kDeadSquare + kDeadSquare * share) / share)};
}

HardwoodStand CommercialThinning(const HardwoodStand& stand, double percent) {
    const double share = std::clamp(percent, 0.0, 95.0) / 100;
    if (share <= 0 || stand.stems <= 0 || stand.qmd <= 0) return stand;
    const double removedDbh = kThinningDiameterRatio * stand.qmd;
    const double removedBasalArea = share * stand.BasalArea();
    const double removedStems =
        std::min(0.95 * stand.stems, removedBasalArea / (kBasalAreaFactor * removedDbh * removedDbh));
    HardwoodStand thinned;
    thinned.stems = stand.stems - removedStems;
    thinned.qmd = std::sqrt((stand.BasalArea() - removedBasalArea) / (kBasalAreaFactor * thinned.stems));
    return thinned;
}

HardwoodStand PrecommercialThinning(const HardwoodStand& stand, double spacingFt) {
    if (spacingFt <= 0 || stand.stems <= 0) return stand;
    const double residual = 43560 / (spacingFt * spacingFt);
    if (residual >= stand.stems) return stand;
    return {residual, DbhDistribution(stand.stems, stand.qmd).QmdOfLargest(residual)};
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
