#include "hardwood_simulation.h"

#include "hardwood_equations.h"
#include "hardwood_species.h"
#include "hardwood_stand.h"
#include "model_record.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

namespace kvr {
namespace {

constexpr std::size_t kMaxRows = 25;
// The stand can be described once its quadratic mean DBH reaches half an inch (1.27 cm),
// the smallest tree the tables count.
constexpr double kSmallestDescribedQmd = 0.5;
// An untreated stand's quadratic mean DBH grows as its top height allows up to the first of
// these and by the growth equation from the second on, passing gradually between them ...
constexpr double kSmallestGrowthEquationQmd = 0.5;
constexpr double kFullGrowthEquationQmd = 5;
// ... whatever its DBH, a stand passes to the growth equation from the first of these stump
// ages to the second: trees still that small at 40 years are not saplings held by their height
// but slow poles of a poor site, which the growth equation (fitted to trees of every age)
// describes; held by the height to the end, stands of the lowest site indices stayed below
// the merchantable DBH of 14 cm at 120 years.
constexpr double kSaplingPhaseEndsFromAge = 40;
constexpr double kSaplingPhaseEndedAge = 80;
// ... and an aspen stand of root suckers, fed by the parent stand's roots, passes from the
// height's increment to the growth equation's from its first row on, by this DBH.
constexpr double kSuckersSmallestGrowthEquationQmd = 0;
constexpr double kSuckersFullGrowthEquationQmd = 4.25;
// The site indices (ft) the site curves cover: the species groups' classes (30.5 to 92.8 ft)
// and KVR's site index range (26.2 to 78.7 ft) with a margin.
constexpr double kLowestSiteIndexFt = 20;
constexpr double kHighestSiteIndexFt = 100;
// A stand that cannot be described this many years after the first possible age never will.
constexpr double kLatestStartAge = 400;

double Finite(double value) { return std::isfinite(value) ? value : 0; }

// The record's values that the models' ranges judge.
ModelRangeValues RangeValuesOf(const HardwoodRecord& r) {
    ModelRangeValues v;
    v.metric = r.metric;
    v.natural = r.natural;
    v.landCapClass = r.landCapability;
    v.stems = r.stems;
    v.spacingX = r.spacingX;
    v.spacingY = r.spacingY;
    v.rotationAge = r.rotationAge;
    v.rotationDbh = r.rotationDbh;
    v.t1Age = r.t1Age;
    v.t2Age = r.t2Age;
    v.t1Dbh = r.t1Dbh;
    v.t2Dbh = r.t2Dbh;
    v.t1Removal = r.t1Removal;
    v.t2Removal = r.t2Removal;
    v.precommercialSpacing = r.precommercialSpacing;
    v.stocking = r.stockingPercent;
    return v;
}

HardwoodTable Unsimulated(const ModelRefusal& refusal) {
    HardwoodTable table;
    table.rows.push_back(HardwoodRow{});
    table.refusal = refusal;
    table.error = ConsoleErrorSentence(RefusalConsoleLine(refusal));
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

// The record's values as the simulation uses them: imperial, anything not finite as 0.
struct StandInputs {
    const HardwoodSpecies* species = nullptr;
    bool metric = false;
    double siteIndex = 0;  // ft
    double stocking = 0;   // share
    double rotationAge = 0;
    bool byDbh = false;  // the run ends at the first row reaching rotationDbh (by 120 at the latest)
    double rotationDbh = 0;
    double t1Age = 0, t1Dbh = 0, t1Removal = 0;
    double t2Age = 0, t2Dbh = 0, t2Removal = 0;
    double spacing = 0;  // ft, of a precommercial first treatment
    double planted = 0;  // stems per acre of a planted stand; 0 for a natural one
    bool HasFirst() const { return t1Removal > 0 || spacing > 0; }
};

// Reads the record: its inputs, or why the model refuses the stand, the first reason in
// record order: the species, the class (LC), the site (SIB), the other values.
std::optional<ModelRefusal> ReadInputs(const HardwoodRecord& record, StandInputs& in) {
    in.species = FindHardwoodSpecies(record.species);
    if (!in.species) return ModelRefusal{RefusalKind::Species};
    const std::optional<PlotField> outside = FieldOutsideModelRange(RangeValuesOf(record));
    if (outside == PlotField::LC) return ModelRefusal{RefusalKind::Value, PlotField::LC};
    in.metric = record.metric;
    // No site index for the species and class, or one beyond the site indices the site curves
    // were made for: a table would show impossible figures (a stand at breast height for
    // centuries, or one hundreds of metres tall).
    const double siteIndexInUnits = HardwoodSiteIndex(record.species, record.landCapability, record.siteIndex, in.metric);
    in.siteIndex = in.metric ? siteIndexInUnits * kFtPerM : siteIndexInUnits;
    if (siteIndexInUnits <= 0 || in.siteIndex < kLowestSiteIndexFt || in.siteIndex > kHighestSiteIndexFt)
        return ModelRefusal{RefusalKind::Site};
    if (outside) return ModelRefusal{RefusalKind::Value, *outside};

    const double lengthToFt = in.metric ? kFtPerM : 1;
    const double dbhToIn = in.metric ? 1 / kCmPerIn : 1;
    in.stocking = record.stockingPercent / 100;
    in.rotationAge = std::max(0.0, Finite(record.rotationAge));
    in.byDbh = in.rotationAge == 0;
    if (in.byDbh) in.rotationAge = 120;
    in.rotationDbh = Finite(record.rotationDbh) * dbhToIn;
    in.t1Removal = std::max(0.0, Finite(record.t1Removal));
    in.t2Removal = std::max(0.0, Finite(record.t2Removal));
    in.spacing = std::max(0.0, Finite(record.precommercialSpacing)) * lengthToFt;
    in.t1Age = Finite(record.t1Age);
    in.t1Dbh = Finite(record.t1Dbh) * dbhToIn;
    in.t2Age = Finite(record.t2Age);
    in.t2Dbh = Finite(record.t2Dbh) * dbhToIn;
    if (!record.natural) {
        double planted = Finite(record.stems);
        if (in.metric) planted /= kStemsPerHaPerAcre;
        if (planted <= 0 && record.spacingX > 0 && record.spacingY > 0)
            planted = 43560 / (record.spacingX * lengthToFt * record.spacingY * lengthToFt);
        in.planted = std::max(0.0, planted);
    }
    return std::nullopt;
}

// What a species' site curve and the start rule give, remembered across the stands of a run:
// a batch holds many stands of a species on a site, each reading the same ages of the same
// curve. The values are kept exactly as computed, keyed by the bits of the arguments; the
// memory is cleared should it ever hold kMostRemembered values.
class Remembered {
public:
    template <class Compute>
    static double TopHeight(const HardwoodSpecies& species, double siteIndex, double age, Compute compute) {
        return Find(Tables().heights, {&species, Bits(siteIndex), Bits(age)}, compute);
    }
    template <class Compute>
    static HardwoodStand StartStand(const HardwoodSpecies& species, double topHeight, Compute compute) {
        return Find(Tables().stands, {&species, Bits(topHeight), 0}, compute);
    }

private:
    static constexpr std::size_t kMostRemembered = 1 << 16;
    struct Key {
        const HardwoodSpecies* species;
        std::uint64_t first;
        std::uint64_t second;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.species);
            h = (h ^ k.first) * 0x9e3779b97f4a7c15ULL;
            h = (h ^ k.second) * 0x9e3779b97f4a7c15ULL;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    struct Maps {
        std::unordered_map<Key, double, KeyHash> heights;
        std::unordered_map<Key, HardwoodStand, KeyHash> stands;
    };
    static Maps& Tables() {
        thread_local Maps maps;
        return maps;
    }
    static std::uint64_t Bits(double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    template <class Map, class Compute>
    static typename Map::mapped_type Find(Map& map, const Key& key, Compute compute) {
        if (const auto known = map.find(key); known != map.end()) return known->second;
        if (map.size() >= kMostRemembered) map.clear();
        const typename Map::mapped_type value = compute();
        map.emplace(key, value);
        return value;
    }
};

// A stand of one record on its site: the site curve, growth, and the start rule's stand.
class StandOnSite {
public:
    explicit StandOnSite(const StandInputs& in)
        : species_(*in.species), siteIndex_(in.siteIndex), yearsToBreastHeight_(YearsToBreastHeight(species_, in.siteIndex)),
          site_(species_, in.siteIndex), growth_(species_, in.siteIndex) {}

    double BreastHeightYears() const { return yearsToBreastHeight_; }
    // Top height at stump (total) age `age`: the site curves are read on their own age axis.
    double TopHeight(double age) const {
        return Remembered::TopHeight(species_, siteIndex_, age, [&] { return site_.TopHeight(age); });
    }

    // The first stump age from `age` on, in steps of five years, at which the stand can be
    // described (breast-height age 1 and a quadratic mean DBH of 0.5 in), and the stand the
    // start rule gives there; false when there is none.
    bool FindStart(double& age, HardwoodStand& stand) {
        // Counted in periods: at ages too large for 5 more years to change them, the age alone
        // would never pass the limit.
        for (int period = 0;; ++period, age += 5) {
            if (period * 5 > kLatestStartAge) return false;
            if (age - yearsToBreastHeight_ < 1) continue;
            // The dominant trees are larger than the mean tree: below the smallest described
            // qmd there is nothing to solve for.
            const double topHeight = TopHeight(age);
            if (RegionalDbhForHeight(species_, topHeight) < kSmallestDescribedQmd) continue;
            stand = StartStand(topHeight);
            if (stand.qmd >= kSmallestDescribedQmd) {
                Remember(age, stand.qmd);
                return true;
            }
        }
    }

    // The stand five years on from stump age `age`; a stand of saplings grows no faster than
    // its height allows, aspen root suckers less held than seedlings.
    HardwoodStand Advance(const HardwoodStand& stand, double age) {
        HardwoodStand grown = GrowFiveYears(stand, age, 0);
        const double fewest = stand.stems * (1 - kMostSelfThinningPerPeriod);
        if (GrowthEquationWeight(stand.qmd, age) < 1) {
            // The growth equation, made for trees of an inch and more, overstates saplings'
            // growth. The increment passes gradually from the height's to the growth
            // equation's, so that no period's increment jumps where one takes over from the
            // other. A thinned sapling stand is held alike: its trees' height grows as before.
            const double byHeight = DescribedQmd(age + 5) - DescribedQmd(age);
            const double byEquation = grown.qmd - stand.qmd;
            if (byHeight > 0 && byHeight < byEquation) {
                const double weight = GrowthEquationWeight(stand.qmd, age);
                const double qmd = stand.qmd + byHeight + weight * (byEquation - byHeight);
                const double onLine = grown.lineShare * SelfThinningStems(reineke_, qmd);
                if (onLine >= fewest) {
                    grown.stems = std::min(stand.stems, onLine);
                    grown.qmd = qmd;
                    return grown;
                }
                // Crowded: the stems the period may lose hold the qmd on the line.
                return growth_.OnLine(grown, fewest);
            }
        }
        // A stand growing away from its line faster than the period's losses allow: a year at
        // a time, each losing at most its share, the trees crowded.
        if (grown.stems < fewest) grown = GrowFiveYears(stand, age, kLeastSurvivingSharePerYear);
        return grown;
    }

    // The stand right after a commercial thinning of `percent` of its basal area at stump age
    // `age`. Saplings held by their height are not released: a stand's trees are released as
    // far as the growth equation grows them.
    HardwoodStand Thin(const HardwoodStand& stand, double percent, double age) const {
        return growth_.AfterThinning(CommercialThinning(stand, percent),
                                     std::clamp(percent, 0.0, 95.0) / 100 * GrowthEquationWeight(stand.qmd, age));
    }

private:
    // How far a stand of quadratic mean DBH `qmd` at stump age `age` has passed from the growth
    // its height allows to the growth equation's: 0 for saplings, 1 from kFullGrowthEquationQmd
    // (aspen suckers kSuckersFullGrowthEquationQmd) or kSaplingPhaseEndedAge on.
    double GrowthEquationWeight(double qmd, double age) const {
        const double smallest = suckers_ ? kSuckersSmallestGrowthEquationQmd : kSmallestGrowthEquationQmd;
        const double full = suckers_ ? kSuckersFullGrowthEquationQmd : kFullGrowthEquationQmd;
        const double bySize = std::clamp((qmd - smallest) / (full - smallest), 0.0, 1.0);
        const double byAge =
            std::clamp((age - kSaplingPhaseEndsFromAge) / (kSaplingPhaseEndedAge - kSaplingPhaseEndsFromAge), 0.0, 1.0);
        return std::max(bySize, byAge);
    }

    // Five years of growth from stump age `age`, each year's self-thinning leaving at least
    // `leastSurvivingShare` of the stems, and the aspens' breakup.
    HardwoodStand GrowFiveYears(const HardwoodStand& stand, double age, double leastSurvivingShare) const {
        HardwoodStand grown = stand;
        for (int year = 1; year <= 5; ++year) {
            grown = growth_.GrowOneYear(grown, leastSurvivingShare);
            // Breakup takes trees of every size: the mean tree stays.
            if (suckers_) grown.stems *= 1 - BreakupMortality(species_, age + year);
        }
        return grown;
    }

    // The quadratic mean DBH the start rule gives at a stump age; each age's is asked for
    // twice in a row (as the period's end, then as the next one's start).
    double DescribedQmd(double age) {
        for (const auto& [knownAge, qmd] : remembered_)
            if (knownAge == age) return qmd;
        const double qmd = StartStand(TopHeight(age)).qmd;
        Remember(age, qmd);
        return qmd;
    }
    HardwoodStand StartStand(double topHeight) const {
        return Remembered::StartStand(species_, topHeight, [&] { return InitialStandAtTopHeight(species_, topHeight); });
    }
    void Remember(double age, double qmd) {
        remembered_[1] = remembered_[0];
        remembered_[0] = {age, qmd};
    }

    const HardwoodSpecies& species_;
    double siteIndex_;
    bool suckers_ = SiteGroupOf(species_) == HardwoodSiteGroup::Aspen;
    double yearsToBreastHeight_;
    SiteCurve site_;
    StandGrowth growth_;
    DensityLine reineke_ = ReinekeLine(species_);
    std::pair<double, double> remembered_[2] = {{-1, 0}, {-1, 0}};
};

// The row of a stand described at stump age `age`: its parts and the volumes `now` (net, per
// area, stocked) with those removed so far, in the record's units. `previous` holds the row
// before it in imperial units (all 0 before the first row) and is left holding this row's.
HardwoodRow DescribeRow(double age, const StandDescription& d, const Volumes& now, const Volumes& removed,
                        double stocking, bool metric, HardwoodRow& previous) {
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
    if (row[kMh] > 0) row[kMh] = std::max(row[kMh], previous[kMh]);
    if (row[kSh] > 0) row[kSh] = std::max(row[kSh], previous[kSh]);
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
    return row;
}

}  // namespace

double HardwoodSiteIndex(std::string_view code, int landCapability, double siteIndex, bool metric) {
    const HardwoodSpecies* species = FindHardwoodSpecies(code);
    if (!species || !std::isfinite(siteIndex)) return 0;
    if (siteIndex > 0) return siteIndex;
    const double siteClass = siteIndex < 0 ? std::floor(-siteIndex) : landCapability;
    if (siteClass < 1 || siteClass > 5) return 0;
    return HardwoodClassSiteIndex(SiteGroupOf(*species), static_cast<int>(siteClass), metric).value_or(0);
}

HardwoodTable SimulateHardwoodStand(const HardwoodRecord& record) {
    StandInputs in;
    if (const std::optional<ModelRefusal> refusal = ReadInputs(record, in)) return Unsimulated(*refusal);
    const HardwoodSpecies& species = *in.species;
    StandOnSite onSite(in);

    HardwoodTable table;
    table.rows.reserve(kMaxRows);
    table.yearsToBreastHeight = onSite.BreastHeightYears();

    // Rows keep the rotation age's remainder modulo 5; the stand grows from the first such age
    // at which it can be described. A table ends at the rotation age and shows at most 120
    // years: a longer rotation's rows start at the rotation age less 120, with the stand grown
    // there from its young state, so that a stand at a given age is the same whatever the
    // rotation. Treatments are made at rows the table shows.
    const double firstShownAge = in.rotationAge > 120 ? in.rotationAge - 120 : 0;
    double age = std::fmod(in.rotationAge, 5.0);
    if (age <= 0) age += 5;
    HardwoodStand stand;
    if (!onSite.FindStart(age, stand)) return Unsimulated(ModelRefusal{RefusalKind::Site});
    // A planted hardwood stand starts with no more stems than were planted.
    if (in.planted > 0) stand.stems = std::min(stand.stems, in.planted);

    Treatment treatment = Treatment::Untreated;
    Volumes removed;
    Volumes beforeThinning;
    bool removalPending = false;
    double thinnedAt = -1;
    HardwoodRow previous{};
    StandDescription beforeThinningParts;

    while (table.rows.size() < kMaxRows) {
        const double topHeight = onSite.TopHeight(age);
        StandDescription d = DescribeStand(species, stand, topHeight, in.metric);
        if (thinnedAt == age) {
            // A thinning removes trees and wood, it never adds any: the distribution fitted to
            // the residual stand may hold more large trees than the stand before it did.
            const StandHeightCurve curve = HeightCurve(species, stand, topHeight);
            LimitPart(d.merchantable, beforeThinningParts.merchantable, MerchantableLimit(in.metric), curve);
            LimitPart(d.sawlog, beforeThinningParts.sawlog, SawlogLimit(in.metric), curve);
            d.totalVolume = std::min(d.totalVolume, beforeThinningParts.totalVolume);
            d.merchantableVolume = d.merchantable.stems > 0 ? std::min(d.merchantableVolume, beforeThinningParts.merchantableVolume) : 0;
            d.sawlogVolume = d.sawlog.stems > 0 ? std::min(d.sawlogVolume, beforeThinningParts.sawlogVolume) : 0;
        }
        beforeThinningParts = d;
        if (treatment == Treatment::FirstApplied) treatment = Treatment::AfterFirst;
        if (treatment == Treatment::SecondApplied) treatment = Treatment::AfterSecond;

        const double net = in.stocking * NetOfCullShare(species, age);
        const Volumes now{d.totalVolume * net, d.merchantableVolume * net, d.sawlogVolume * net};
        if (removalPending) {
            removed.total += std::max(0.0, beforeThinning.total - now.total);
            removed.merchantable += std::max(0.0, beforeThinning.merchantable - now.merchantable);
            removed.sawlog += std::max(0.0, beforeThinning.sawlog - now.sawlog);
            removalPending = false;
        }
        const HardwoodRow row = DescribeRow(age, d, now, removed, in.stocking, in.metric, previous);
        const bool shown = age >= firstShownAge;
        if (shown) table.rows.push_back(row);

        if (age >= in.rotationAge || (in.byDbh && in.rotationDbh > 0 && d.total.dbh >= in.rotationDbh)) break;

        const HardwoodStand grown = onSite.Advance(stand, age);
        if (!shown) {
            stand = grown;
            age += 5;
            continue;
        }
        const double coming = grown.qmd - stand.qmd;
        auto due = [&](double dueAge, double dueDbh) {
            return (dueAge > 0 && age >= dueAge) || (dueDbh > 0 && d.total.dbh + coming >= dueDbh);
        };
        if (treatment == Treatment::Untreated && in.HasFirst() && due(in.t1Age, in.t1Dbh)) {
            treatment = Treatment::FirstApplied;
            thinnedAt = age;
            if (in.t1Removal > 0) {
                stand = onSite.Thin(stand, in.t1Removal, age);
                beforeThinning = now;
                removalPending = true;
            } else {
                stand = PrecommercialThinning(stand, in.spacing);
            }
            continue;
        }
        if (treatment == Treatment::AfterFirst && in.t2Removal > 0 && due(in.t2Age, in.t2Dbh)) {
            treatment = Treatment::SecondApplied;
            thinnedAt = age;
            stand = onSite.Thin(stand, in.t2Removal, age);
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
