#include "hardwood_simulation.h"

#include "hardwood_equations.h"
#include "hardwood_species.h"
#include "hardwood_stand.h"

#include <algorithm>
#include <cmath>

namespace kvr {
namespace {

constexpr std::size_t kMaxRows = 25;
// The stand can be described once its quadratic mean DBH reaches half an inch (1.27 cm),
// the smallest tree the tables count.
constexpr double kSmallestDescribedQmd = 0.5;
// An untreated stand's quadratic mean DBH grows as its top height allows up to the first of
// these and by the growth equation from the second on, passing gradually between them.
constexpr double kSmallestGrowthEquationQmd = 0.5;
constexpr double kFullGrowthEquationQmd = 2;
// A stand that cannot be described this many years after the first possible age never will.
constexpr double kLatestStartAge = 400;

double Finite(double value) { return std::isfinite(value) ? value : 0; }

HardwoodTable Unsimulated(std::string error) {
    HardwoodTable table;
    table.rows.push_back(HardwoodRow{});
    table.error = std::move(error);
    return table;
}

// The volumes of a row before stocking, in the record's units.
struct Volumes {
    double total = 0;
    double merchantable = 0;
    double sawlog = 0;
};

// Limits a part of the stand right after a thinning to what it was right before it, keeping
// its mean DBH at or above the part's lower limit.
void LimitPart(StandPart& part, const StandPart& before, double limit, const StandHeightCurve& curve) {
    if (part.stems <= 0) return;
    const double basalArea = std::min(part.basalArea, before.basalArea);
    const double stems = std::min({part.stems, before.stems, basalArea / (kBasalAreaFactor * limit * limit)});
    if (stems < 1 || basalArea <= 0) {
        part = {};
        return;
    }
    if (stems == part.stems && basalArea == part.basalArea) return;
    part.stems = stems;
    part.basalArea = basalArea;
    part.dbh = std::max(limit, std::sqrt(basalArea / (kBasalAreaFactor * stems)));
    part.height = curve.HeightAt(part.dbh);
}

enum class Treatment { Untreated, FirstApplied, AfterFirst, SecondApplied, AfterSecond };

}  // namespace

double HardwoodSiteIndex(std::string_view code, int landCapability, double siteIndex, bool metric) {
    const HardwoodSpecies* species = FindHardwoodSpecies(code);
    if (!species || !std::isfinite(siteIndex)) return 0;
    if (siteIndex > 0) return siteIndex;
    const double siteClass = siteIndex < 0 ? std::floor(-siteIndex) : landCapability;
    if (siteClass < 1 || siteClass > 5) return 0;
    return HardwoodClassSiteIndex(species->group, static_cast<int>(siteClass), metric).value_or(0);
}

HardwoodTable SimulateHardwoodStand(const HardwoodRecord& record) {
    const HardwoodSpecies* species = FindHardwoodSpecies(record.species);
    if (!species) return Unsimulated("unknown hardwood species code \"" + record.species + "\"");
    const bool metric = record.metric;
    const double siteIndexInUnits = HardwoodSiteIndex(record.species, record.landCapability, record.siteIndex, metric);
    if (siteIndexInUnits <= 0) {
        if (record.siteIndex == 0 || record.siteIndex < 0)
            return Unsimulated("no site index for this species and Land Capability class");
        return Unsimulated("site index must be above 0");
    }
    const double siteIndex = metric ? siteIndexInUnits * kFtPerM : siteIndexInUnits;
    if (siteIndex <= 1.5 * kBreastHeightFt)
        return Unsimulated("site index too low for a hardwood stand");

    // The record's other values, imperial; anything not finite counts as 0.
    const double lengthToFt = metric ? kFtPerM : 1;
    const double dbhToIn = metric ? 1 / kCmPerIn : 1;
    const double stocking = std::max(0.0, Finite(record.stockingPercent)) / 100;
    double rotationAge = std::max(0.0, Finite(record.rotationAge));
    const bool byDbh = rotationAge == 0;
    if (byDbh) rotationAge = 120;
    const double rotationDbh = Finite(record.rotationDbh) * dbhToIn;
    const double t1Removal = std::max(0.0, Finite(record.t1Removal));
    const double t2Removal = std::max(0.0, Finite(record.t2Removal));
    const double spacing = std::max(0.0, Finite(record.precommercialSpacing)) * lengthToFt;
    const bool hasFirst = t1Removal > 0 || spacing > 0;
    const double t1Age = Finite(record.t1Age);
    const double t1Dbh = Finite(record.t1Dbh) * dbhToIn;
    const double t2Age = Finite(record.t2Age);
    const double t2Dbh = Finite(record.t2Dbh) * dbhToIn;

    HardwoodTable table;
    table.yearsToBreastHeight = YearsToBreastHeight(*species, siteIndex);
    const double ytbh = table.yearsToBreastHeight;
    const SiteCurve site(*species, siteIndex);
    const StandGrowth growth(*species, siteIndex);

    // Rows keep the rotation age's remainder modulo 5; the first is the first such age at
    // which the stand can be described.
    double age = rotationAge > 120 ? rotationAge - 120 : std::fmod(rotationAge, 5.0);
    if (age <= 0) age += 5;
    HardwoodStand stand;
    // Counted in periods: at ages too large for 5 more years to change them, the age alone
    // would never pass the limit.
    for (int period = 0;; ++period, age += 5) {
        if (period * 5 > kLatestStartAge) return Unsimulated("the stand does not reach breast height");
        if (age - ytbh < 1) continue;
        // The dominant trees are larger than the mean tree: below the smallest described
        // qmd there is nothing to solve for.
        if (RegionalDbhForHeight(*species, site.TopHeight(age - ytbh)) < kSmallestDescribedQmd) continue;
        stand = InitialStandAtTopHeight(*species, site.TopHeight(age - ytbh));
        if (stand.qmd >= kSmallestDescribedQmd) break;
    }
    if (!record.natural) {
        // A planted hardwood stand starts with no more stems than were planted.
        double planted = Finite(record.stems);
        if (metric) planted /= kStemsPerHaPerAcre;
        if (planted <= 0 && record.spacingX > 0 && record.spacingY > 0)
            planted = 43560 / (record.spacingX * lengthToFt * record.spacingY * lengthToFt);
        if (planted > 0) stand.stems = std::min(stand.stems, planted);
    }

    // The quadratic mean DBH the start rule gives at a stump age; each age's is asked for
    // twice in a row (as the period's end, then as the next one's start).
    double remembered[2][2] = {{-1, 0}, {-1, 0}};
    auto describedQmd = [&](double atAge) {
        for (const auto& [knownAge, qmd] : remembered)
            if (knownAge == atAge) return qmd;
        const double qmd = InitialStandAtTopHeight(*species, site.TopHeight(atAge - ytbh)).qmd;
        remembered[1][0] = remembered[0][0];
        remembered[1][1] = remembered[0][1];
        remembered[0][0] = atAge;
        remembered[0][1] = qmd;
        return qmd;
    };

    Treatment treatment = Treatment::Untreated;
    Volumes removed;
    Volumes beforeThinning;
    bool removalPending = false;
    double thinnedAt = -1;
    HardwoodRow previous{};
    StandDescription beforeThinningParts;

    while (table.rows.size() < kMaxRows) {
        const double topHeight = site.TopHeight(age - ytbh);
        StandDescription d = DescribeStand(*species, stand, topHeight, metric);
        if (thinnedAt == age) {
            // A thinning removes trees and wood, it never adds any: the distribution fitted to
            // the residual stand may hold more large trees than the stand before it did.
            const StandHeightCurve curve = HeightCurve(*species, stand, topHeight);
            LimitPart(d.merchantable, beforeThinningParts.merchantable, MerchantableLimit(metric), curve);
            LimitPart(d.sawlog, beforeThinningParts.sawlog, SawlogLimit(metric), curve);
            d.totalVolume = std::min(d.totalVolume, beforeThinningParts.totalVolume);
            d.merchantableVolume = d.merchantable.stems > 0 ? std::min(d.merchantableVolume, beforeThinningParts.merchantableVolume) : 0;
            d.sawlogVolume = d.sawlog.stems > 0 ? std::min(d.sawlogVolume, beforeThinningParts.sawlogVolume) : 0;
        }
        beforeThinningParts = d;
        if (treatment == Treatment::FirstApplied) treatment = Treatment::AfterFirst;
        if (treatment == Treatment::SecondApplied) treatment = Treatment::AfterSecond;

        const double net = stocking * NetOfCullShare(*species, age);
        const Volumes now{d.totalVolume * net, d.merchantableVolume * net, d.sawlogVolume * net};
        if (removalPending) {
            removed.total += std::max(0.0, beforeThinning.total - now.total);
            removed.merchantable += std::max(0.0, beforeThinning.merchantable - now.merchantable);
            removed.sawlog += std::max(0.0, beforeThinning.sawlog - now.sawlog);
            removalPending = false;
        }

        HardwoodRow row{};
        row[kSage] = age;
        row[kTdbh] = d.total.dbh;
        row[kMdbh] = d.merchantable.dbh;
        row[kSdbh] = d.sawlog.dbh;
        row[kTba] = d.total.basalArea * stocking;
        row[kMba] = d.merchantable.basalArea * stocking;
        row[kSba] = d.sawlog.basalArea * stocking;
        row[kTf] = d.total.stems * stocking;
        row[kMf] = d.merchantable.stems * stocking;
        row[kSf] = d.sawlog.stems * stocking;
        row[kTh] = d.total.height;
        row[kMh] = d.merchantable.height;
        row[kSh] = d.sawlog.height;
        // Mean heights of the parts never fall from one row to the next, also not across a
        // thinning: one from below removes the smaller, shorter trees, while the distribution
        // refitted to the residual stand would shift its height curve down.
        if (!table.rows.empty()) {
            if (row[kMh] > 0) row[kMh] = std::max(row[kMh], previous[kMh]);
            if (row[kSh] > 0) row[kSh] = std::max(row[kSh], previous[kSh]);
        }
        row[kTvol] = now.total;
        row[kMvol] = now.merchantable;
        row[kSvol] = now.sawlog;
        row[kCtvol] = now.total + removed.total;
        row[kCmvol] = now.merchantable + removed.merchantable;
        row[kCsvol] = now.sawlog + removed.sawlog;
        row[kTmai] = row[kTvol] / age;
        row[kMmai] = row[kMvol] / age;
        row[kSmai] = row[kSvol] / age;
        row[kCtmai] = row[kCtvol] / age;
        row[kCmmai] = row[kCmvol] / age;
        row[kCsmai] = row[kCsvol] / age;
        previous = row;

        if (metric) {
            for (std::size_t c : {kTdbh, kMdbh, kSdbh}) row[c] *= kCmPerIn;
            for (std::size_t c : {kTba, kMba, kSba}) row[c] *= 0.229568;
            for (std::size_t c : {kTf, kMf, kSf}) row[c] *= kStemsPerHaPerAcre;
            for (std::size_t c : {kTh, kMh, kSh}) row[c] *= kMPerFt;
        }
        for (double& value : row) value = Finite(value);
        table.rows.push_back(row);

        if (age >= rotationAge || (byDbh && rotationDbh > 0 && d.total.dbh >= rotationDbh)) break;

        HardwoodStand grown = stand;
        for (int year = 1; year <= 5; ++year) {
            grown = growth.GrowOneYear(grown);
            // Breakup takes trees of every size: the mean tree stays.
            grown.stems *= 1 - BreakupMortality(*species, age + year);
        }
        if (treatment == Treatment::Untreated && stand.qmd < kFullGrowthEquationQmd) {
            // An untreated stand of saplings grows no faster than its height allows: the
            // growth equation, made for trees of an inch and more, overstates their growth.
            // The increment passes gradually from the height's to the growth equation's, so
            // that no period's increment jumps where one takes over from the other.
            const double byHeight = describedQmd(age + 5) - describedQmd(age);
            const double byEquation = grown.qmd - stand.qmd;
            if (byHeight > 0 && byHeight < byEquation) {
                const double weight = std::clamp((stand.qmd - kSmallestGrowthEquationQmd) /
                                                     (kFullGrowthEquationQmd - kSmallestGrowthEquationQmd),
                                                 0.0, 1.0);
                const double qmd = stand.qmd + byHeight + weight * (byEquation - byHeight);
                grown = {std::min(stand.stems, SelfThinningStems(*species, qmd)), qmd};
            }
        }
        const double coming = grown.qmd - stand.qmd;

        auto due = [&](double dueAge, double dueDbh) {
            return (dueAge > 0 && age >= dueAge) || (dueDbh > 0 && d.total.dbh + coming >= dueDbh);
        };
        if (treatment == Treatment::Untreated && hasFirst && due(t1Age, t1Dbh)) {
            treatment = Treatment::FirstApplied;
            thinnedAt = age;
            if (t1Removal > 0) {
                stand = CommercialThinning(stand, t1Removal);
                beforeThinning = now;
                removalPending = true;
            } else {
                stand = PrecommercialThinning(stand, spacing);
            }
            continue;
        }
        if (treatment == Treatment::AfterFirst && t2Removal > 0 && due(t2Age, t2Dbh)) {
            treatment = Treatment::SecondApplied;
            thinnedAt = age;
            stand = CommercialThinning(stand, t2Removal);
            beforeThinning = now;
            removalPending = true;
            continue;
        }
        stand = grown;
        age += 5;
    }
    return table;
}

}  // namespace kvr
