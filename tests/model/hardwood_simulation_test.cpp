// Yield tables of the hardwood model: every species, unit system, site class and a range of
// site indices give sound tables; thinnings lay out as in the softwood model; records the
// model cannot simulate still give one (empty) table.

#include "hardwood_simulation.h"
#include "hardwood_stand.h"
#include "hardwood_species.h"
#include "hardwood_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvr {
namespace {

struct SpeciesClasses {
    const char* code;
    int classes;  // the classes KVR offers for the species
};
const SpeciesClasses kSpecies[] = {{"RO", 4}, {"RM", 3}, {"SM", 4}, {"YB", 4}, {"WB", 3},
                                   {"AB", 4}, {"LA", 5}, {"TA", 5}, {"WA", 4}};

HardwoodRecord Stand(const char* code, bool metric, double siteIndex, int siteClass = 0) {
    return test::UntreatedStand(code, metric, siteIndex, siteClass);
}

std::string Describe(const HardwoodRecord& r) {
    return r.species + (r.metric ? " metric" : " imperial") + " SI " + std::to_string(r.siteIndex) +
           " LC " + std::to_string(r.landCapability) + " RAGE " + std::to_string(r.rotationAge) +
           " T1 " + std::to_string(r.t1Age) + "/" + std::to_string(r.t1Removal) + "/" +
           std::to_string(r.precommercialSpacing) + " T2 " + std::to_string(r.t2Age);
}

// The checks every table of a simulated stand passes.
void ExpectSoundTable(const HardwoodRecord& r, const HardwoodTable& t) {
    SCOPED_TRACE(Describe(r));
    ASSERT_TRUE(t.error.empty()) << t.error;
    ASSERT_GE(t.rows.size(), 1u);
    ASSERT_LE(t.rows.size(), 25u);
    EXPECT_GE(t.yearsToBreastHeight, 1);
    const double merchantableLimit = r.metric ? 9 : 3.5;
    const double sawlogLimit = r.metric ? 25 : 10;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const HardwoodRow& row = t.rows[i];
        SCOPED_TRACE("row " + std::to_string(i + 1) + " age " + std::to_string(row[kSage]));
        for (double value : row) ASSERT_TRUE(std::isfinite(value));
        for (double value : row) EXPECT_GE(value, 0);
        EXPECT_GE(row[kSage], 1);
        EXPECT_LE(row[kMf], row[kTf]);
        EXPECT_LE(row[kSf], row[kMf]);
        EXPECT_LE(row[kMba], row[kTba] * (1 + 1e-12));
        EXPECT_LE(row[kSba], row[kMba] * (1 + 1e-12));
        EXPECT_LE(row[kMvol], row[kTvol]);
        if (r.metric) { EXPECT_LE(row[kSvol], row[kMvol]); }
        EXPECT_TRUE(row[kMdbh] == 0 || row[kMdbh] >= merchantableLimit) << row[kMdbh];
        EXPECT_TRUE(row[kSdbh] == 0 || row[kSdbh] >= sawlogLimit) << row[kSdbh];
        EXPECT_EQ(row[kMdbh] == 0, row[kMf] == 0);
        EXPECT_EQ(row[kSdbh] == 0, row[kSf] == 0);
        EXPECT_GT(row[kTdbh], 0);
        EXPECT_GT(row[kTh], 0);
        if (row[kMf] > 0) { EXPECT_GE(row[kMdbh], row[kTdbh]); }
        if (row[kMf] > 0) { EXPECT_GE(row[kMh], row[kTh]); }
        EXPECT_NEAR(row[kTmai], row[kTvol] / row[kSage], 1e-9);
        EXPECT_NEAR(row[kCsmai], row[kCsvol] / row[kSage], 1e-9);
        EXPECT_GE(row[kCtvol], row[kTvol]);
        if (i == 0) continue;
        const HardwoodRow& before = t.rows[i - 1];
        // The parts' mean heights never fall, not even across a thinning (from below).
        if (before[kMf] > 0 && row[kMf] > 0) { EXPECT_GE(row[kMh], before[kMh]); }
        if (before[kSf] > 0 && row[kSf] > 0) { EXPECT_GE(row[kSh], before[kSh]); }
        if (row[kSage] == before[kSage]) continue;  // the row right after a thinning
        EXPECT_EQ(row[kSage], before[kSage] + 5);
        // Without a thinning nothing of size falls and nothing removed is lost.
        EXPECT_GE(row[kTdbh], before[kTdbh]);
        EXPECT_GE(row[kTh], before[kTh]);
        EXPECT_LE(row[kTf], before[kTf] * (1 + 1e-12));
        if (before[kMf] > 0) { EXPECT_GE(row[kMdbh], before[kMdbh]); }
        if (before[kSf] > 0) { EXPECT_GE(row[kSdbh], before[kSdbh]); }
        if (before[kMf] > 0) { EXPECT_GE(row[kMh], before[kMh]); }
        if (before[kSf] > 0) { EXPECT_GE(row[kSh], before[kSh]); }
        EXPECT_NEAR(row[kCtvol] - row[kTvol], before[kCtvol] - before[kTvol], 1e-9);
    }
}

// An untreated stand's periodic increments of mean DBH and volume change gradually: no
// period grows more than about three times as much as the one before it (the sapling stage
// passes smoothly to the growth equation's; a young stand's first periods start from little).
void ExpectSmoothGrowth(const HardwoodRecord& r, const HardwoodTable& t) {
    SCOPED_TRACE(Describe(r));
    for (std::size_t i = 2; i < t.rows.size(); ++i) {
        SCOPED_TRACE("age " + std::to_string(t.rows[i][kSage]));
        for (std::size_t c : {kTdbh, kTvol}) {
            const double earlier = t.rows[i - 1][c] - t.rows[i - 2][c];
            const double later = t.rows[i][c] - t.rows[i - 1][c];
            if (earlier > 0) { EXPECT_LE(later, 3.5 * earlier) << c; }
        }
    }
}

// Index of the first row at `age`; fails when there is none.
std::size_t RowAt(const HardwoodTable& t, double age) {
    for (std::size_t i = 0; i < t.rows.size(); ++i)
        if (t.rows[i][kSage] == age) return i;
    ADD_FAILURE() << "no row at age " << age;
    return 0;
}

TEST(HardwoodSimulation, EverySpeciesUnitClassAndSiteGivesASoundTable) {
    for (const SpeciesClasses& s : kSpecies) {
        for (bool metric : {true, false}) {
            std::vector<HardwoodRecord> records;
            for (int c = 1; c <= s.classes; ++c) records.push_back(Stand(s.code, metric, 0, c));
            for (double siteIndexM = 8; siteIndexM <= 24; siteIndexM += 2)
                records.push_back(Stand(s.code, metric, metric ? siteIndexM : siteIndexM * 3.28084));
            for (HardwoodRecord& r : records) {
                const HardwoodTable full = SimulateHardwoodStand(r);
                ExpectSoundTable(r, full);
                ExpectSmoothGrowth(r, full);
                if (std::string(s.code) == "TA" || std::string(s.code) == "LA") {
                    // Aspen stands break up: by 120 years basal area and standing volume have
                    // fallen from their peaks.
                    double peakBasalArea = 0;
                    double peakVolume = 0;
                    for (const HardwoodRow& row : full.rows) {
                        peakBasalArea = std::max(peakBasalArea, row[kTba]);
                        peakVolume = std::max(peakVolume, row[kTvol]);
                    }
                    EXPECT_LT(full.rows.back()[kTba], peakBasalArea) << Describe(r);
                    EXPECT_LT(full.rows.back()[kTvol], peakVolume) << Describe(r);
                }
                r.rotationAge = 63;  // ages keep the rotation age's remainder
                const HardwoodTable t = SimulateHardwoodStand(r);
                ExpectSoundTable(r, t);
                ExpectSmoothGrowth(r, t);
                EXPECT_EQ(t.rows.back()[kSage], 63);
                EXPECT_EQ(std::fmod(t.rows.front()[kSage], 5.0), 3);
            }
        }
    }
}

TEST(HardwoodSimulation, YoungStandsHoldPublishedStemNumbersAndThinGradually) {
    // Every untreated table of every species and class of its group's table (imperial and
    // metric alike): the row nearest 20 years holds 2,000 to 20,000 stems/ha (young hardwood
    // stands hold about 4,500 to 9,000 at 20 to 25 years), and no five-year period from age 10
    // on loses more than 40 % of the stems (published: 14 to 25 %); the classes advanced mode
    // adds (class 5 of the tolerant group, class 4 of red maple and white birch) included.
    for (const SpeciesClasses& s : kSpecies) {
        const int classes = std::string(s.code) == "RM" || std::string(s.code) == "WB" ? 4 : 5;
        for (int c = 1; c <= classes; ++c) {
            for (bool metric : {true, false}) {
                const HardwoodRecord r = Stand(s.code, metric, 0, c);
                SCOPED_TRACE(Describe(r));
                const HardwoodTable t = SimulateHardwoodStand(r);
                ASSERT_TRUE(t.error.empty()) << t.error;
                test::ExpectYoungStandStemsInRange(t, metric);
                for (std::size_t i = 1; i < t.rows.size(); ++i) {
                    if (t.rows[i - 1][kSage] < 10) continue;
                    EXPECT_GE(t.rows[i][kTf], 0.6 * t.rows[i - 1][kTf]) << "from age " << t.rows[i - 1][kSage];
                }
            }
        }
    }
}

TEST(HardwoodSimulation, AspensCulminateAtThirtyFiveToFiftyYearsAndDeclineBefore120) {
    // Total MAI of trembling and largetooth aspen on classes 3 to 5 culminates at 35 to 50
    // years (MacLeod 1952: about 40; rotations of 35 to 45 years, Ek & Brodie 1975, and of 50
    // to 60, Central Hardwood Notes), and has fallen by 120.
    for (const char* code : {"TA", "LA"}) {
        for (int c = 3; c <= 5; ++c) {
            const HardwoodRecord r = Stand(code, true, 0, c);
            SCOPED_TRACE(Describe(r));
            const HardwoodTable t = SimulateHardwoodStand(r);
            const HardwoodRow& peak = test::PeakRow(t, kTmai);
            EXPECT_GE(peak[kSage], 35);
            EXPECT_LE(peak[kSage], 50);
            EXPECT_EQ(t.rows.back()[kSage], 120);
            EXPECT_LT(t.rows.back()[kTmai], peak[kTmai]);
        }
    }
}

TEST(HardwoodSimulation, EverySpeciesAndUnitThinnedAsThePreRunAllowsGivesASoundTable) {
    // Treatment 1 at the first row the pre-run would allow it (precommercial in the height
    // window, or commercial from a merchantable DBH of 14 cm / 5.5 in), treatment 2 15 years on.
    for (const SpeciesClasses& s : kSpecies) {
        for (bool metric : {true, false}) {
            for (bool precommercial : {true, false}) {
                HardwoodRecord r = Stand(s.code, metric, 0, 3);
                const HardwoodTable plain = SimulateHardwoodStand(r);
                double at = 0;
                for (const HardwoodRow& row : plain.rows) {
                    const double h = metric ? row[kTh] : row[kTh] / 3.28084;
                    const double d = metric ? row[kMdbh] : row[kMdbh] * 2.54;
                    if (precommercial ? h >= 6 && h <= 9 : d >= 14) {
                        at = row[kSage];
                        break;
                    }
                }
                ASSERT_GT(at, 0) << s.code;
                r.t1Age = at;
                if (precommercial) {
                    r.precommercialSpacing = metric ? 2.5 : 8;
                } else {
                    r.t1Removal = 35;
                }
                r.t2Age = at + 15;
                r.t2Removal = 30;
                const HardwoodTable t = SimulateHardwoodStand(r);
                ExpectSoundTable(r, t);
                EXPECT_EQ(t.rows.size(), plain.rows.size() + 2);
                const std::size_t i = RowAt(t, at);
                EXPECT_EQ(t.rows[i + 1][kSage], at);
                EXPECT_LT(t.rows[i + 1][kTf], t.rows[i][kTf]);
            }
        }
    }
}

TEST(HardwoodSimulation, TablesRunFiveYearlyToTheRotationAgeInAtMost25Rows) {
    HardwoodRecord r = Stand("SM", true, 18);
    r.rotationAge = 120;
    HardwoodTable t = SimulateHardwoodStand(r);
    ASSERT_FALSE(t.rows.empty());
    EXPECT_EQ(t.rows.back()[kSage], 120);
    r.rotationAge = 150;  // 25 rows from age 30
    t = SimulateHardwoodStand(r);
    ASSERT_EQ(t.rows.size(), 25u);
    EXPECT_EQ(t.rows.front()[kSage], 30);
    EXPECT_EQ(t.rows.back()[kSage], 150);
    r.rotationAge = 245;  // the longest rotation keeps its last 25 rows
    t = SimulateHardwoodStand(r);
    ASSERT_EQ(t.rows.size(), 25u);
    EXPECT_EQ(t.rows.front()[kSage], 125);
    r.rotationAge = 5;  // before the stand can be described: one row at its first age
    t = SimulateHardwoodStand(r);
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_GT(t.rows[0][kSage], 5);
    r.rotationAge = 0;  // by DBH: ends at the first row reaching it, at 120 at the latest
    r.rotationDbh = 20;
    t = SimulateHardwoodStand(r);
    EXPECT_GE(t.rows.back()[kTdbh], 20);
    EXPECT_LT(t.rows[t.rows.size() - 2][kTdbh], 20);
}

// The first stored age at which a column's condition holds; 0 when none.
double FirstAge(const HardwoodTable& t, bool (*condition)(const HardwoodRow&)) {
    for (const HardwoodRow& row : t.rows)
        if (condition(row)) return row[kSage];
    return 0;
}

TEST(HardwoodSimulation, SaplingStandsGrowAsTheirHeightAllows) {
    // The first period of an untreated young stand (imperial: TDBH is the stand's quadratic
    // mean DBH, TF its stems): a sapling stand grows less than the growth equation alone would
    // let it, held by what its height allows; aspen root suckers less so than seedlings.
    struct Case {
        const char* code;
        int siteClass;
        double atMost;  // of the growth equation's quadratic mean DBH
    };
    for (const Case& c : {Case{"TA", 3, 0.95}, Case{"LA", 5, 0.95}, Case{"SM", 3, 0.9}, Case{"AB", 3, 0.9},
                          Case{"RO", 2, 0.9}}) {
        const HardwoodRecord r = Stand(c.code, false, 0, c.siteClass);
        SCOPED_TRACE(Describe(r));
        const HardwoodTable t = SimulateHardwoodStand(r);
        ASSERT_GE(t.rows.size(), 2u);
        ASSERT_LT(t.rows[0][kTdbh], 1.5);  // a sapling stand
        const HardwoodSpecies& species = *FindHardwoodSpecies(c.code);
        const double siteIndex = HardwoodSiteIndex(c.code, c.siteClass, 0, false);
        HardwoodStand stand{t.rows[0][kTf], t.rows[0][kTdbh]};
        for (int year = 0; year < 5; ++year) stand = GrowOneYear(species, siteIndex, stand);
        EXPECT_LT(t.rows[1][kTdbh], c.atMost * stand.qmd);
        EXPECT_GT(t.rows[1][kTdbh], t.rows[0][kTdbh]);
    }
}

TEST(HardwoodSimulation, TypicalSitesReachThePrecommercialWindowAndMerchantableSizeInTime) {
    // Classes 2 and 3 of every species, metric: a row's mean height lies in the pre-run's
    // precommercial window of 6 to 9 m, and later the merchantable DBH reaches 14 cm, at ages
    // of managed hardwood stands; the better class gets there sooner.
    struct Bounds {
        int siteClass;
        double windowFrom, windowTo, merchantableFrom, merchantableTo;
    };
    for (const SpeciesClasses& s : kSpecies) {
        double previousWindow = 1000;
        double previousMerchantable = 1000;
        for (const Bounds& b : {Bounds{2, 25, 55, 30, 80}, Bounds{3, 15, 40, 25, 60}}) {
            const HardwoodRecord r = Stand(s.code, true, 0, b.siteClass);
            SCOPED_TRACE(Describe(r));
            const HardwoodTable t = SimulateHardwoodStand(r);
            const double window = FirstAge(t, [](const HardwoodRow& row) { return row[kTh] >= 6 && row[kTh] <= 9; });
            const double merchantable = FirstAge(t, [](const HardwoodRow& row) { return row[kMdbh] >= 14; });
            EXPECT_GE(window, b.windowFrom);
            EXPECT_LE(window, b.windowTo);
            EXPECT_GE(merchantable, b.merchantableFrom);
            EXPECT_LE(merchantable, b.merchantableTo);
            // Aspen suckers grow their DBH as fast as the growth equation allows while their
            // mean height lags: their merchantable trees may reach 14 cm in the window's row.
            if (std::string(s.code) == "TA" || std::string(s.code) == "LA") {
                EXPECT_GE(merchantable, window);
            } else {
                EXPECT_GT(merchantable, window);
            }
            EXPECT_LT(window, previousWindow);
            EXPECT_LT(merchantable, previousMerchantable);
            previousWindow = window;
            previousMerchantable = merchantable;
        }
    }
}

TEST(HardwoodSimulation, EveryStandOutsideAdvancedModeHasARowInThePrecommercialWindow) {
    // Every class the steps offer outside advanced mode and every site index they take (8 to
    // 24 m, 8 to 20 for red maple and white birch), in both units, with the long rotation
    // ages whose rows fall in each of the five years: some row's mean height, as the output
    // file shows it (one decimal), lies in the pre-run's window of 6 to 9 m (20 to 30 ft).
    for (const SpeciesClasses& s : kSpecies) {
        const bool birchMaple = std::string(s.code) == "RM" || std::string(s.code) == "WB";
        for (bool metric : {true, false}) {
            std::vector<HardwoodRecord> records;
            for (int c = 1; c <= s.classes; ++c) records.push_back(Stand(s.code, metric, 0, c));
            for (double siteIndexM = 8; siteIndexM <= (birchMaple ? 20 : 24); siteIndexM += 0.5)
                records.push_back(Stand(s.code, metric, metric ? siteIndexM : std::round(siteIndexM * 32.8084) / 10));
            const double from = metric ? 6 : 20;
            const double to = metric ? 9 : 30;
            for (HardwoodRecord& r : records) {
                for (double rotation = 116; rotation <= 120; ++rotation) {
                    r.rotationAge = rotation;
                    const HardwoodTable t = SimulateHardwoodStand(r);
                    const bool inWindow = std::any_of(t.rows.begin(), t.rows.end(), [&](const HardwoodRow& row) {
                        const double shown = std::round(row[kTh] * 10) / 10;
                        return shown >= from && shown <= to;
                    });
                    EXPECT_TRUE(inWindow) << Describe(r);
                }
            }
        }
    }
}

TEST(HardwoodSimulation, CommercialThinningsShowTwiceAndKeepTheCumulativeVolumes) {
    for (bool metric : {true, false}) {
        HardwoodRecord r = Stand("RO", metric, metric ? 18 : 59);
        r.rotationAge = 100;
        r.t1Age = 48;  // applied at the first stored age from 48 on: 50
        r.t1Removal = 30;
        r.t2Age = 70;
        r.t2Removal = 25;
        const HardwoodTable t = SimulateHardwoodStand(r);
        ExpectSoundTable(r, t);
        for (double age : {50.0, 70.0}) {
            SCOPED_TRACE(age);
            const std::size_t i = RowAt(t, age);
            const HardwoodRow& before = t.rows[i];
            const HardwoodRow& after = t.rows[i + 1];
            ASSERT_EQ(after[kSage], age);
            const double removal = age == 50 ? 0.30 : 0.25;
            EXPECT_NEAR(after[kTba], before[kTba] * (1 - removal), 1e-9);
            EXPECT_LT(after[kTf], before[kTf]);
            EXPECT_GT(after[kTdbh], before[kTdbh]);
            EXPECT_LE(after[kMf], before[kMf]);
            EXPECT_LE(after[kMba], before[kMba]);
            EXPECT_LE(after[kSf], before[kSf]);
            EXPECT_LE(after[kSba], before[kSba]);
            EXPECT_LT(after[kTvol], before[kTvol]);
            for (std::size_t c : {kCtvol, kCmvol, kCsvol, kCtmai, kCmmai, kCsmai})
                EXPECT_NEAR(after[c], before[c], 1e-9 * (1 + before[c])) << c;
        }
        // Removed volume stays counted: cumulative minus standing is what was removed.
        const HardwoodRow& last = t.rows.back();
        EXPECT_GT(last[kCtvol] - last[kTvol], 0);
        HardwoodRecord untreated = r;
        untreated.t1Age = untreated.t2Age = 0;
        EXPECT_EQ(t.rows.size(), SimulateHardwoodStand(untreated).rows.size() + 2);
    }
}

TEST(HardwoodSimulation, PrecommercialThinningLeavesTheSpacingAndCountsNoRemoval) {
    HardwoodRecord r = Stand("TA", true, 17.5);
    r.rotationAge = 60;
    r.t1Age = 25;
    r.precommercialSpacing = 2.5;
    r.stockingPercent = 100;
    const HardwoodTable t = SimulateHardwoodStand(r);
    ExpectSoundTable(r, t);
    const std::size_t i = RowAt(t, 25);
    ASSERT_EQ(t.rows[i + 1][kSage], 25);
    EXPECT_NEAR(t.rows[i + 1][kTf], 10000 / 6.25, 0.01);
    EXPECT_GT(t.rows[i + 1][kTdbh], t.rows[i][kTdbh]);
    for (const HardwoodRow& row : t.rows) EXPECT_DOUBLE_EQ(row[kCtvol], row[kTvol]);
    // A second, commercial treatment follows a precommercial first one.
    r.t2Age = 45;
    r.t2Removal = 20;
    const HardwoodTable both = SimulateHardwoodStand(r);
    ExpectSoundTable(r, both);
    EXPECT_EQ(both.rows.size(), t.rows.size() + 1);
}

TEST(HardwoodSimulation, TreatmentsNeedARemovalAndTheSecondNeedsTheFirst) {
    HardwoodRecord r = Stand("SM", false, 60);
    r.rotationAge = 90;
    const std::size_t plain = SimulateHardwoodStand(r).rows.size();
    r.t1Age = 40;  // no removal and no spacing: no treatment
    EXPECT_EQ(SimulateHardwoodStand(r).rows.size(), plain);
    r.t1Age = 0;
    r.t2Age = 50;  // treatment 2 without treatment 1
    r.t2Removal = 30;
    EXPECT_EQ(SimulateHardwoodStand(r).rows.size(), plain);
    r.t1Age = 50;  // both at one age: three rows there
    r.t1Removal = 20;
    const HardwoodTable t = SimulateHardwoodStand(r);
    ExpectSoundTable(r, t);
    const std::size_t i = RowAt(t, 50);
    EXPECT_EQ(t.rows[i + 1][kSage], 50);
    EXPECT_EQ(t.rows[i + 2][kSage], 50);
    EXPECT_NEAR(t.rows[i + 2][kTba], t.rows[i][kTba] * 0.8 * 0.7, 1e-9);
}

TEST(HardwoodSimulation, TheRowLimitEndsAThinnedStandTwoPeriodsEarlier) {
    HardwoodRecord r = Stand("AB", true, 0, 3);
    r.rotationAge = 150;
    r.t1Age = 60;
    r.t1Removal = 30;
    r.t2Age = 80;
    r.t2Removal = 30;
    const HardwoodTable t = SimulateHardwoodStand(r);
    ExpectSoundTable(r, t);
    ASSERT_EQ(t.rows.size(), 25u);
    EXPECT_EQ(t.rows.back()[kSage], 140);
}

TEST(HardwoodSimulation, APlantedStandStartsWithItsPlantedStems) {
    HardwoodRecord r = Stand("RO", true, 18);
    const double natural = SimulateHardwoodStand(r).rows.front()[kTf];
    r.natural = false;
    r.stems = 2500;
    const HardwoodTable planted = SimulateHardwoodStand(r);
    ExpectSoundTable(r, planted);
    EXPECT_GT(natural, 2500);
    EXPECT_NEAR(planted.rows.front()[kTf], 2500, 0.01);
}

TEST(HardwoodSimulation, StockingScalesTheAreaColumnsOnly) {
    HardwoodRecord r = Stand("YB", true, 16);
    r.t1Age = 50;
    r.t1Removal = 30;
    const HardwoodTable full = SimulateHardwoodStand(r);
    r.stockingPercent = 50;
    const HardwoodTable half = SimulateHardwoodStand(r);
    ASSERT_EQ(full.rows.size(), half.rows.size());
    for (std::size_t i = 0; i < full.rows.size(); ++i) {
        for (std::size_t c = 0; c < 25; ++c) {
            const bool scaled = (c >= kTba && c <= kSf) || c >= kTvol;
            EXPECT_NEAR(half.rows[i][c], full.rows[i][c] * (scaled ? 0.5 : 1), 1e-9 * (1 + full.rows[i][c]))
                << "row " << i << " column " << c;
        }
    }
}

TEST(HardwoodSimulation, MetricAndImperialTablesOfOneStandAgreeAfterConversion) {
    // The same thinned, partly stocked stand: sizes, basal areas, stems and heights convert
    // exactly; the metric total volume differs from the imperial one converted only by Honer's
    // metric bark term K^2.
    for (const SpeciesClasses& s : kSpecies) {
        SCOPED_TRACE(s.code);
        HardwoodRecord metric = Stand(s.code, true, 18);
        metric.rotationAge = 100;
        metric.stockingPercent = 80;
        metric.t1Age = 50;
        metric.t1Removal = 30;
        HardwoodRecord imperial = metric;
        imperial.metric = false;
        imperial.siteIndex = 18 * 3.28084;
        const HardwoodTable m = SimulateHardwoodStand(metric);
        const HardwoodTable i = SimulateHardwoodStand(imperial);
        ASSERT_EQ(m.rows.size(), i.rows.size());
        EXPECT_EQ(m.yearsToBreastHeight, i.yearsToBreastHeight);
        const double k = 1 - 0.04365 * FindHardwoodSpecies(s.code)->barkB2;
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(m.rows[r][kSage], i.rows[r][kSage]);
            EXPECT_NEAR(m.rows[r][kTdbh], i.rows[r][kTdbh] * 2.54, 1e-9);
            EXPECT_NEAR(m.rows[r][kTba], i.rows[r][kTba] * 0.229568, 1e-9);
            EXPECT_NEAR(m.rows[r][kTf], i.rows[r][kTf] * 2.47105, 1e-6);
            EXPECT_NEAR(m.rows[r][kTh], i.rows[r][kTh] * 0.3048, 1e-9);
            const double converted = i.rows[r][kTvol] * 0.3048 * 0.3048 * 0.3048 * 2.47105;
            // (Honer's metric constant 0.0043891 is the conversion rounded, 5e-6 apart, and
            // the part limits, 9 and 25 cm against 3.5 and 10 in, split the volume classes at
            // slightly different places: together within 1e-4, against the 1.3 % of K^2.)
            EXPECT_NEAR(m.rows[r][kTvol], converted * k * k, 1e-4 * (1 + converted));
        }
    }
}

TEST(HardwoodSimulation, RecordsItCannotSimulateGiveOneEmptyRowAndAReason) {
    struct Case {
        const char* code;
        int siteClass;
        double siteIndex;
    };
    const Case cases[] = {{"XX", 2, 0},  {"WP", 0, 15},   {"RM", 5, 0},    {"SM", 0, 0},
                          {"SM", 9, 0},  {"TA", 0, -7},   {"RO", 0, 1},    {"RO", 0, double(NAN)},
                          {"RO", 0, 6},  {"TA", 0, 31},   {"SM", 0, 500},  {"WA", 0, 1e30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.siteClass) + " " + std::to_string(c.siteIndex));
        const HardwoodTable t = SimulateHardwoodStand(Stand(c.code, true, c.siteIndex, c.siteClass));
        EXPECT_FALSE(t.error.empty());
        ASSERT_EQ(t.rows.size(), 1u);
        for (double value : t.rows[0]) EXPECT_EQ(value, 0);
        EXPECT_EQ(t.yearsToBreastHeight, 0);
    }
    // Stockings outside 0 to 100 % are refused the same way; the ends of the ranges are not.
    for (double stocking : {0.0, -5.0, 100.5, 1e9, double(NAN)}) {
        HardwoodRecord r = Stand("SM", true, 18);
        r.stockingPercent = stocking;
        const HardwoodTable t = SimulateHardwoodStand(r);
        EXPECT_FALSE(t.error.empty()) << stocking;
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0][kSage], 0);
    }
    // So are values a table cannot show: a rotation age beyond 245 years (a table of 25 rows
    // ending there would start after 125) or below 0, negative stems, spacings, ages and
    // DBHs, removals outside 0 to below 100 % of the basal area (a removal of it all leaves no
    // stand to grow).
    struct Field {
        double HardwoodRecord::*field;
        double value;
    };
    for (const Field& f : {Field{&HardwoodRecord::rotationAge, 245.5}, Field{&HardwoodRecord::rotationAge, 1e17},
                           Field{&HardwoodRecord::rotationAge, -5}, Field{&HardwoodRecord::rotationAge, NAN},
                           Field{&HardwoodRecord::stems, -1}, Field{&HardwoodRecord::spacingX, -2},
                           Field{&HardwoodRecord::spacingY, -2}, Field{&HardwoodRecord::rotationDbh, -20},
                           Field{&HardwoodRecord::t1Age, -30}, Field{&HardwoodRecord::t2Age, -30},
                           Field{&HardwoodRecord::t1Dbh, -1}, Field{&HardwoodRecord::t2Dbh, -1},
                           Field{&HardwoodRecord::precommercialSpacing, -2.5},
                           Field{&HardwoodRecord::t1Removal, 150}, Field{&HardwoodRecord::t1Removal, -30},
                           Field{&HardwoodRecord::t2Removal, 100.5}, Field{&HardwoodRecord::t2Removal, -1},
                           Field{&HardwoodRecord::t1Removal, 100}, Field{&HardwoodRecord::t2Removal, 100}}) {
        HardwoodRecord r = Stand("TA", true, 0, 3);
        r.t1Age = 40;
        r.t1Removal = 30;
        r.t2Age = 60;
        r.t2Removal = 30;
        r.*f.field = f.value;
        SCOPED_TRACE(Describe(r));
        const HardwoodTable t = SimulateHardwoodStand(r);
        EXPECT_FALSE(t.error.empty());
        ASSERT_EQ(t.rows.size(), 1u);
        EXPECT_EQ(t.rows[0][kSage], 0);
        EXPECT_EQ(t.yearsToBreastHeight, 0);
    }
    // The ends of the ranges are taken.
    for (const Field& f : {Field{&HardwoodRecord::rotationAge, 245}, Field{&HardwoodRecord::rotationAge, 0},
                           Field{&HardwoodRecord::t1Removal, 99.9}, Field{&HardwoodRecord::t2Removal, 0}}) {
        HardwoodRecord r = Stand("TA", true, 0, 3);
        r.t1Age = 40;
        r.t1Removal = 30;
        r.t2Age = 60;
        r.t2Removal = 30;
        r.*f.field = f.value;
        EXPECT_TRUE(SimulateHardwoodStand(r).error.empty()) << Describe(r);
    }
    for (const HardwoodRecord& r : {Stand("SM", true, 6.1), Stand("SM", true, 30.4), Stand("TA", false, 20),
                                    Stand("TA", false, 100)}) {
        HardwoodRecord least = r;
        least.stockingPercent = 0.5;
        ExpectSoundTable(r, SimulateHardwoodStand(r));
        ExpectSoundTable(least, SimulateHardwoodStand(least));
    }
}

TEST(HardwoodSimulation, OddValuesNeverGiveNaNOrEndlessRuns) {
    HardwoodRecord r = Stand("WA", false, 60);
    for (double rotation : {-5.0, 0.0, 1.0, 1e6, double(INFINITY), double(NAN)}) {
        r.rotationAge = rotation;
        for (double value : {-30.0, 0.0, 1e9, double(NAN)}) {
            r.t1Age = 30;
            r.t1Removal = value;
            r.precommercialSpacing = -value;
            r.stockingPercent = value;
            r.t2Age = value;
            r.t2Removal = value;
            r.rotationDbh = value;
            const HardwoodTable t = SimulateHardwoodStand(r);
            ASSERT_GE(t.rows.size(), 1u);
            ASSERT_LE(t.rows.size(), 25u);
            for (const HardwoodRow& row : t.rows)
                for (double v : row) ASSERT_TRUE(std::isfinite(v)) << Describe(r);
        }
    }
    r = Stand("TA", true, 30.4);  // the best site the curves cover
    r.rotationAge = 120;
    for (const HardwoodRow& row : SimulateHardwoodStand(r).rows)
        for (double v : row) ASSERT_TRUE(std::isfinite(v));
    // Rotation ages so large that five more years do not change them are refused.
    for (double rotation : {1e17, 1e30, 3.4e38}) {
        r = Stand("SM", true, 18.0);
        r.rotationAge = rotation;
        const HardwoodTable t = SimulateHardwoodStand(r);
        EXPECT_FALSE(t.error.empty());
        ASSERT_EQ(t.rows.size(), 1u);
    }
}

}  // namespace
}  // namespace kvr
