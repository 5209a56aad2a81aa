#include "hardwood_stand.h"

#include "hardwood_equations.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kvr {
namespace {

// E[D^2] = scale^2 Gamma(1 + 2/c): the Weibull's second moment gives its scale from the qmd.
constexpr double kSecondMomentShape = 1 + 2 / kWeibullShape;

}  // namespace

DbhDistribution::DbhDistribution(double stems, double qmd)
    : stems_(std::max(0.0, stems)), qmd_(std::max(0.0, qmd)),
      scale_(qmd_ / std::sqrt(std::tgamma(kSecondMomentShape))) {}

double DbhDistribution::StemsAbove(double d) const {
    if (scale_ <= 0) return 0;
    if (d <= 0) return stems_;
    return stems_ * std::exp(-std::pow(d / scale_, kWeibullShape));
}

double DbhDistribution::BasalAreaAbove(double d) const {
    if (scale_ <= 0) return 0;
    const double u = d <= 0 ? 0 : std::pow(d / scale_, kWeibullShape);
    return kBasalAreaFactor * stems_ * qmd_ * qmd_ * UpperIncompleteGammaQ(kSecondMomentShape, u);
}

double DbhDistribution::QmdOfLargest(double count) const {
    if (count >= stems_ || count <= 0 || scale_ <= 0) return qmd_;
    const double share = count / stems_;
    const double meanSquare = qmd_ * qmd_ * UpperIncompleteGammaQ(kSecondMomentShape, -std::log(share)) / share;
    return std::max(qmd_, std::sqrt(meanSquare));
}

double DbhDistribution::BasalAreaShareAboveQmd() const {
    if (scale_ <= 0) return 0;
    return UpperIncompleteGammaQ(kSecondMomentShape, std::pow(qmd_ / scale_, kWeibullShape));
}

double DbhDistribution::DbhWithShareAbove(double share) const {
    if (share <= 0 || share >= 1) return share >= 1 ? 0 : scale_ * 10;
    return scale_ * std::pow(-std::log(share), 1 / kWeibullShape);
}

double StandHeightCurve::HeightAt(double dbh) const {
    if (dbh <= 0 || topHeight <= kBreastHeightFt) return 0;
    return kBreastHeightFt +
           (topHeight - kBreastHeightFt) * std::exp(ht2 * (1 / (dbh + 1) - 1 / (dominantDbh + 1)));
}

double HardwoodStand::BasalArea() const { return kBasalAreaFactor * qmd * qmd * stems; }

HardwoodStand InitialStand(const HardwoodSpecies& species, double siteIndex, double age) {
    const double dominant = RegionalDbhForHeight(species, TopHeight(species, siteIndex, age));
    if (dominant <= 0) return {};
    // The stems follow from the qmd and the qmd from the dominant trees' share of the
    // distribution, which depends on the stems: a fixed point, found by iteration.
    HardwoodStand stand{0, dominant / 2};
    for (int i = 0; i < 60; ++i) {
        stand.stems = SelfThinningStems(species, stand.qmd);
        const double ratio = DbhDistribution(stand.stems, stand.qmd).QmdOfLargest(kTopHeightStemsPerAcre) / stand.qmd;
        const double next = dominant / ratio;
        if (std::fabs(next - stand.qmd) < 1e-9) break;
        stand.qmd = next;
    }
    stand.stems = SelfThinningStems(species, stand.qmd);
    return stand;
}

HardwoodStand GrowOneYear(const HardwoodSpecies& species, double siteIndex, const HardwoodStand& stand) {
    if (stand.stems <= 0 || stand.qmd <= 0) return stand;
    const double larger = stand.BasalArea() * DbhDistribution(stand.stems, stand.qmd).BasalAreaShareAboveQmd();
    const double growth = AnnualBasalAreaGrowth(species, siteIndex, stand.qmd, larger);
    HardwoodStand grown{stand.stems, std::sqrt(stand.qmd * stand.qmd + growth / kBasalAreaFactor)};
    if (grown.stems <= SelfThinningStems(species, grown.qmd)) return grown;
    // Self-thinning kills suppressed trees, smaller than the mean: the survivors keep the
    // basal area of the stand less that of the dead, and lie on the line.
    const double meanSquare = grown.qmd * grown.qmd;
    const double deadSquare = kMortalityDiameterRatio * kMortalityDiameterRatio * meanSquare;
    auto survivorsQmd = [&](double survivors) {
        return std::sqrt((grown.stems * meanSquare - (grown.stems - survivors) * deadSquare) / survivors);
    };
    double low = 0;
    double high = grown.stems;
    for (int i = 0; i < 60; ++i) {
        const double survivors = (low + high) / 2;
        if (survivors > SelfThinningStems(species, survivorsQmd(survivors)))
            high = survivors;
        else
            low = survivors;
    }
    return {low, survivorsQmd(low)};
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
    const DbhDistribution distribution(stand.stems, stand.qmd);
    const StandHeightCurve curve = HeightCurve(species, stand, topHeight);

    const double merchantableLimit = MerchantableLimit(metric);
    const double sawlogLimit = SawlogLimit(metric);

    out.total = {stand.stems, stand.BasalArea(), stand.qmd, curve.HeightAt(stand.qmd)};
    // A part of less than one stem per acre is no part: its mean tree would mean nothing.
    auto part = [&](double limit) {
        StandPart p;
        p.stems = distribution.StemsAbove(limit);
        if (p.stems < 1) return StandPart{};
        p.basalArea = std::min(out.total.basalArea, distribution.BasalAreaAbove(limit));
        p.dbh = std::max(limit, std::sqrt(p.basalArea / (kBasalAreaFactor * p.stems)));
        p.height = curve.HeightAt(p.dbh);
        return p;
    };
    out.merchantable = part(merchantableLimit);
    out.sawlog = part(sawlogLimit);

    // Volumes: Honer's tree volume summed over narrow DBH classes of the distribution, each
    // class represented by its quadratic mean tree on the stand's height curve. Class limits
    // include the part limits, so each class lies wholly inside or outside a part.
    const double largest = distribution.DbhWithShareAbove(1e-9);
    constexpr int kClasses = 120;
    std::vector<double> limits;
    limits.reserve(kClasses + 3);
    for (int i = 0; i <= kClasses; ++i) limits.push_back(largest * i / kClasses);
    limits.push_back(merchantableLimit);
    limits.push_back(sawlogLimit);
    std::sort(limits.begin(), limits.end());

    const double bark = HonerBarkFactor(species);
    double stemsBelow = stand.stems;
    double basalAreaAbove = out.total.basalArea;
    for (std::size_t i = 1; i < limits.size(); ++i) {
        const double lower = limits[i - 1];
        const double upper = limits[i];
        if (upper <= lower) continue;
        const double stemsAboveUpper = distribution.StemsAbove(upper);
        const double basalAreaAboveUpper = distribution.BasalAreaAbove(upper);
        const double stems = stemsBelow - stemsAboveUpper;
        const double basalArea = basalAreaAbove - basalAreaAboveUpper;
        stemsBelow = stemsAboveUpper;
        basalAreaAbove = basalAreaAboveUpper;
        if (stems <= 1e-12 || basalArea <= 0) continue;
        const double dbh = std::clamp(std::sqrt(basalArea / (kBasalAreaFactor * stems)), lower, upper);
        const double height = curve.HeightAt(dbh);
        if (height <= 0) continue;

        double treeVolume = 0;
        double stemsPerArea = stems;
        if (metric) {
            treeVolume = TreeVolumeCubicMetres(species, dbh * kCmPerIn, height * kMPerFt);
            stemsPerArea = stems * kStemsPerHaPerAcre;
        } else {
            treeVolume = TreeVolumeCubicFeet(species, dbh, height);
        }
        const double classVolume = treeVolume * stemsPerArea;
        out.totalVolume += classVolume;

        auto topRatio = [&](double topIn) {
            if (metric) {
                const double dbhCm = dbh * kCmPerIn;
                const double topCm = topIn * kCmPerIn;
                return std::pow(topCm / (dbhCm * bark), 2) * (1 + 0.15 / (height * kMPerFt));
            }
            return std::pow(topIn / dbh, 2) * (1 + 0.5 / height);
        };
        if (out.merchantable.stems > 0 && lower >= merchantableLimit) {
            // Merchantable top 7.6 cm (3 in), stump 15 cm (6 in).
            out.merchantableVolume += classVolume * MerchantableRatio(species, topRatio(metric ? 7.6 / kCmPerIn : 3));
        }
        if (out.sawlog.stems > 0 && lower >= sawlogLimit) {
            // Sawlog top 20 cm (8 in), stump 15 cm (6 in); board feet in imperial units.
            const double x = topRatio(metric ? 20 / kCmPerIn : 8);
            out.sawlogVolume += classVolume * (metric ? MerchantableRatio(species, x) : BoardFootRatio(x));
        }
    }
    return out;
}

}  // namespace kvr
