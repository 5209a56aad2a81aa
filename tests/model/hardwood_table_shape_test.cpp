// The shapes of the hardwood model's tables over every species, every site index the steps
// accept and every class (advanced mode's included), in both units, untreated and thinned:
// a stand does not depend on where its table starts, untreated growth changes smoothly, a
// thinning from below grows sawlogs while the cubic production stays on the plateau, and a
// light thinning of saplings does not jump their growth. The simulation library is called
// directly, so the sweep stays fast enough for every test run.

#include "hardwood_simulation.h"
#include "hardwood_tables.h"
#include "species_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvr {
namespace {

const char* const kCodes[] = {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"};

bool IsAspen(const std::string& code) { return code == "TA" || code == "LA"; }

// The classes of a species' group: 1 to 5 where the group has them (advanced mode offers
// those beyond the steps' own).
std::vector<int> Classes(const std::string& code) {
    std::vector<int> out;
    for (int c = 1; c <= 5; ++c)
        if (HardwoodClassSiteIndex(*FindHardwoodSite(code)->hardwoodGroup, c, true)) out.push_back(c);
    return out;
}

// Every untreated stand of the sweep: each accepted site index and each class, both units.
std::vector<HardwoodRecord> UntreatedStands(const std::string& code) {
    std::vector<HardwoodRecord> out;
    for (bool metric : {true, false}) {
        for (double si : test::AcceptedSiteIndices(code, metric)) out.push_back(test::UntreatedStand(code, metric, si));
        for (int c : Classes(code)) out.push_back(test::UntreatedStand(code, metric, 0, c));
    }
    return out;
}

// Every species on every class of its group, both units, untreated (rotation 120 years), with
// its table.
struct ClassStand {
    HardwoodRecord record;
    HardwoodTable table;
};
std::vector<ClassStand> EveryClassStand() {
    std::vector<ClassStand> out;
    for (const char* code : kCodes) {
        for (bool metric : {true, false}) {
            for (int c : Classes(code)) {
                const HardwoodRecord r = test::UntreatedStand(code, metric, 0, c);
                out.push_back({r, SimulateHardwoodStand(r)});
            }
        }
    }
    return out;
}

std::string Describe(const HardwoodRecord& r) {
    return r.species + (r.metric ? " metric" : " imperial") + " SI " + std::to_string(r.siteIndex) + " class " +
           std::to_string(r.landCapability) + " rotation " + std::to_string(r.rotationAge) + " T1 " +
           std::to_string(r.t1Age) + "/" + std::to_string(r.t1Removal) + "/" + std::to_string(r.precommercialSpacing) +
           " T2 " + std::to_string(r.t2Age) + "/" + std::to_string(r.t2Removal);
}

double Cm(const HardwoodRecord& r, double dbh) { return r.metric ? dbh : dbh * 2.54; }

// The last row at `age`; fails when there is none.
const HardwoodRow& At(const HardwoodTable& t, double age) {
    const auto row = std::find_if(t.rows.rbegin(), t.rows.rend(), [&](const HardwoodRow& x) { return x[kSage] == age; });
    if (row == t.rows.rend()) {
        ADD_FAILURE() << "no row at age " << age;
        return t.rows.back();
    }
    return *row;
}

// The first age whose merchantable DBH reaches 14 cm (5.5 in), where the pre-run allows a
// commercial thinning; 0 when none does.
double FirstCommercialAge(const HardwoodRecord& r, const HardwoodTable& t) {
    for (const HardwoodRow& row : t.rows)
        if (Cm(r, row[kMdbh]) >= 14) return row[kSage];
    return 0;
}

// Basal area and total production (standing plus removed) never fall before the mean annual
// increment of the total production culminates (a young stand) but at a thinning (two rows
// at one age); untreated (`onePeak`), that increment rises to one peak and then only falls. A
// precommercial thinning counts nothing as removed: the checks start after it (`from`).
void ExpectNoFallWhileYoung(const HardwoodTable& t, bool onePeak, double from = 0) {
    const HardwoodRow& peak = test::PeakRow(t, kCtmai);
    bool falling = false;
    for (std::size_t i = 1; i < t.rows.size(); ++i) {
        const HardwoodRow& before = t.rows[i - 1];
        const HardwoodRow& row = t.rows[i];
        if (row[kSage] == before[kSage] || before[kSage] < from) continue;
        SCOPED_TRACE("age " + std::to_string(row[kSage]));
        if (row[kCtmai] < before[kCtmai] - 1e-9) falling = true;
        if (onePeak && falling) { EXPECT_LE(row[kCtmai], before[kCtmai] + 1e-9) << "a second peak of mean annual increment"; }
        if (row[kSage] <= peak[kSage]) {
            EXPECT_GE(row[kTba], before[kTba] - 1e-9);
            EXPECT_GE(row[kCtvol], before[kCtvol] - 1e-9);
        }
    }
}

TEST(HardwoodTableShapes, UntreatedGrowthChangesSmoothlyOnEverySiteAndClass) {
    // Every untreated table: net volume growth never falls and rises again by more than 10 %
    // (both the fall and the rise; a rise is measured against at least a tenth of the
    // table's largest growth, as an aspen stand breaking up grows near 0), mean annual
    // increment has one peak, basal area and volume never fall before it, and outside the
    // aspens it culminates at 45 to 120 years on every class, advanced mode's included.
    // Stems near 20 years and the losses of each period hold as on the accepted site indices:
    // 2,000 to 20,000 stems/ha, at most a quarter of the stems lost in a period.
    for (const char* code : kCodes) {
        for (const HardwoodRecord& r : UntreatedStands(code)) {
            SCOPED_TRACE(Describe(r));
            const HardwoodTable t = SimulateHardwoodStand(r);
            ASSERT_TRUE(t.error.empty()) << t.error;
            std::vector<double> growth;
            for (std::size_t i = 1; i < t.rows.size(); ++i) growth.push_back(t.rows[i][kTvol] - t.rows[i - 1][kTvol]);
            const double largest = *std::max_element(growth.begin(), growth.end());
            for (std::size_t i = 1; i + 1 < growth.size(); ++i) {
                if (!(growth[i] < growth[i - 1] && growth[i + 1] > growth[i])) continue;
                SCOPED_TRACE("growth " + std::to_string(growth[i - 1]) + ", " + std::to_string(growth[i]) + ", " +
                             std::to_string(growth[i + 1]));
                const double fall = (growth[i - 1] - growth[i]) / std::fabs(growth[i - 1]);
                const double rise = (growth[i + 1] - growth[i]) / std::max(std::fabs(growth[i]), 0.1 * largest);
                EXPECT_LE(std::min(fall, rise), 0.10) << "a dip ending at age " << t.rows[i + 1][kSage];
            }
            ExpectNoFallWhileYoung(t, true);
            if (!IsAspen(code)) {
                const double culmination = test::PeakRow(t, kTmai)[kSage];
                EXPECT_GE(culmination, 45);
                EXPECT_LE(culmination, 120);
            }
            test::ExpectYoungStandStemsInRange(t, r.metric);
            for (std::size_t i = 1; i < t.rows.size(); ++i)
                EXPECT_GE(t.rows[i][kTf], 0.75 * t.rows[i - 1][kTf] * (1 - 1e-12)) << "from age " << t.rows[i - 1][kSage];
        }
    }
}

TEST(HardwoodTableShapes, AStandIsTheSameWhateverTheRotation) {
    // A rotation above 120 years shows the last 120 years of the stand grown from its young
    // state: untreated, its rows are those of a rotation of 120 years or less with the same
    // remainder at every common age; thinned at a row both tables show, the same from there.
    // No table reaches diameters far beyond those of the published yield tables: untreated, a
    // quadratic mean DBH of at most 50 cm by 120 years and 80 cm by 245; thinned once by 10
    // to 30 %, at most 60 and 100 cm (the stand started late at 101.6 cm by 80 years, and
    // thinned at 150 to 260 cm).
    for (const char* code : kCodes) {
        for (bool metric : {true, false}) {
            for (int c : Classes(code)) {
                for (double rotation : {121.0, 122.0, 124.0, 125.0, 150.0, 163.0, 200.0, 245.0}) {
                    HardwoodRecord r = test::UntreatedStand(code, metric, 0, c, rotation);
                    SCOPED_TRACE(Describe(r));
                    const HardwoodTable t = SimulateHardwoodStand(r);
                    ASSERT_TRUE(t.error.empty()) << t.error;
                    // The same stand in a table of at most 120 years and in the longest one
                    // with the same remainder.
                    const double remainder = std::fmod(rotation, 5);
                    HardwoodRecord shorter = r;
                    shorter.rotationAge = remainder == 0 ? 120 : 115 + remainder;
                    HardwoodRecord longer = r;
                    longer.rotationAge = remainder == 0 ? 245 : 240 + remainder;
                    const HardwoodTable young = SimulateHardwoodStand(shorter);
                    const HardwoodTable old = SimulateHardwoodStand(longer);
                    EXPECT_EQ(t.rows.front()[kSage], std::max(rotation - 120, young.rows.front()[kSage]));
                    int common = 0;
                    for (const HardwoodRow& row : t.rows) {
                        for (const HardwoodTable* other : {&young, &old}) {
                            for (const HardwoodRow& same : other->rows) {
                                if (same[kSage] != row[kSage]) continue;
                                ++common;
                                for (std::size_t col = 0; col < row.size(); ++col)
                                    EXPECT_DOUBLE_EQ(row[col], same[col]) << "age " << row[kSage] << " column " << col;
                            }
                        }
                    }
                    EXPECT_GE(common, static_cast<int>(t.rows.size()));
                    for (const HardwoodRow& row : t.rows) EXPECT_LE(Cm(r, row[kTdbh]), row[kSage] <= 120 ? 50 : 80);

                    // Thinned at the first row both this table and one of 245 years show.
                    if (std::fmod(rotation, 5) != 0) continue;
                    HardwoodRecord thinned = r;
                    thinned.t1Age = 130;
                    thinned.t1Removal = 30;
                    HardwoodRecord longest = thinned;
                    longest.rotationAge = 245;
                    const HardwoodTable a = SimulateHardwoodStand(thinned);
                    const HardwoodTable b = SimulateHardwoodStand(longest);
                    for (std::size_t i = 0; i < a.rows.size(); ++i) {
                        if (a.rows[i][kSage] < 130) continue;
                        const auto same = std::find_if(b.rows.begin(), b.rows.end(),
                                                       [&](const HardwoodRow& row) { return row[kSage] == a.rows[i][kSage]; });
                        ASSERT_NE(same, b.rows.end());
                        const std::size_t j = static_cast<std::size_t>(same - b.rows.begin()) + (i > 0 && a.rows[i - 1][kSage] == a.rows[i][kSage]);
                        for (std::size_t col : {kTdbh, kTf, kTba, kTvol, kSvol})
                            EXPECT_DOUBLE_EQ(a.rows[i][col], b.rows[j][col]) << "age " << a.rows[i][kSage] << " column " << col;
                    }
                }
                // Thinned once by 10 to 30 % at the first commercial row, with rotations of 120
                // and 245 years.
                const HardwoodRecord r = test::UntreatedStand(code, metric, 0, c);
                const double at = FirstCommercialAge(r, SimulateHardwoodStand(r));
                for (double rotation : {120.0, 245.0}) {
                    for (double percent : {10.0, 30.0}) {
                        HardwoodRecord thinned = r;
                        thinned.rotationAge = rotation;
                        thinned.t1Age = at;
                        thinned.t1Removal = percent;
                        SCOPED_TRACE(Describe(thinned));
                        for (const HardwoodRow& row : SimulateHardwoodStand(thinned).rows)
                            EXPECT_LE(Cm(r, row[kTdbh]), row[kSage] <= 120 ? 60 : 100) << "age " << row[kSage];
                    }
                }
            }
        }
    }
}

TEST(HardwoodTableShapes, ThinningFromBelowGrowsSawlogsOnTheCubicPlateau) {
    // Every species and class, both units, thinned from below at the first commercial row by
    // 10, 20 or 30 % once, or by 30 % twice 20 years apart: the residual trees grow as released
    // trees, so the total sawlog production (standing plus removed) is at least the untreated
    // stand's on the classes the steps offer outside advanced mode, once or twice thinned, and
    // higher on average; on advanced mode's best class it may fall short by up to 1.5 % after
    // one thinning and 2.5 % after two (beech and white ash, whose growth responds least to
    // competition, see docs/hardwood-model.md). The total cubic production stays on the
    // plateau, 0.9 to 1.1 times the untreated stand's after one thinning or two; after 60 % it
    // is lower. Both at the table's end (120 years, or 115 where two thinnings' rows fill the
    // 25 rows), where the first commercial row comes by 100 years (and the second thinning's
    // losses of stems are held, below);
    // except the aspens' sawlogs: an aspen stand matures at 60 to 80 years and breaks up, so
    // its sawlog production is compared at the age at which the untreated stand's standing
    // volume peaks.
    std::vector<double> sawlogRatios;
    for (const auto& [r, plain] : EveryClassStand()) {
        const std::string code = r.species;
        // Where the first commercial row leaves the stand 20 years to grow.
        const double at = FirstCommercialAge(r, plain);
        ASSERT_GT(at, 0) << Describe(r);
        if (at > 100) continue;

        struct Thinning {
            double percent;
            bool twice;
        };
        for (const Thinning& thinning : {Thinning{10, false}, Thinning{20, false}, Thinning{30, false},
                                         Thinning{30, true}, Thinning{60, false}}) {
            HardwoodRecord thinned = r;
            thinned.t1Age = at;
            thinned.t1Removal = thinning.percent;
            if (thinning.twice) {
                thinned.t2Age = at + 20;
                thinned.t2Removal = 30;
            }
            SCOPED_TRACE(Describe(thinned));
            const HardwoodTable t = SimulateHardwoodStand(thinned);
            ASSERT_TRUE(t.error.empty()) << t.error;
            // Two thinnings' rows may end the table a period early (25 rows at most).
            const double last = t.rows.back()[kSage];
            ASSERT_GE(last, 115);
            const double cubic = t.rows.back()[kCtvol] / At(plain, last)[kCtvol];
            if (thinning.percent == 60) {
                EXPECT_LT(cubic, 1.0);
                continue;
            }
            EXPECT_GE(cubic, 0.9);
            EXPECT_LE(cubic, 1.1);
            const double sawlogAge = IsAspen(code) ? test::PeakRow(plain, kTvol)[kSage] : last;
            const double sawlog = At(t, sawlogAge)[kCsvol] / At(plain, sawlogAge)[kCsvol];
            const bool advanced = r.landCapability > FindHardwoodSite(code)->landCapClasses;
            EXPECT_GE(sawlog, advanced ? (thinning.twice ? 0.975 : 0.985) : 1.0);
            sawlogRatios.push_back(sawlog);
            const double second = at + 20;
            if (thinning.twice && second + 10 <= last) {
                // The second thinning lowers the line no deeper than the first: over the ten
                // years after it the stand loses at most twice the share of its stems the
                // untreated stand loses (before, up to 2.3 times).
                const double lost = 1 - At(t, second + 10)[kTf] / At(t, second)[kTf];
                const double untreatedLost = 1 - At(plain, second + 10)[kTf] / At(plain, second)[kTf];
                EXPECT_LE(lost, 2 * untreatedLost) << "stems lost after the second thinning";
            }
        }
    }
    double sum = 0;
    for (double ratio : sawlogRatios) sum += ratio;
    EXPECT_GT(sum / static_cast<double>(sawlogRatios.size()), 1.1);
}

TEST(HardwoodTableShapes, ALightThinningOfSaplingsRaisesTheirGrowthByAtMostHalf) {
    // Every species and class, both units: a thinning of 10 % of the basal area at any row
    // while the stand is still a sapling stand (a quadratic mean DBH under 12.7 cm, 5 in, aspen
    // suckers under 10.8 cm, before 80 years) raises the next period's growth of the quadratic
    // mean DBH by at most half of the untreated stand's (red oak class 2 at 30 years grew 2.8 cm
    // against 1.1).
    for (const auto& [r, plain] : EveryClassStand()) {
        const std::string code = r.species;
        for (std::size_t i = 0; i + 1 < plain.rows.size(); ++i) {
            const double age = plain.rows[i][kSage];
            if (Cm(r, plain.rows[i][kTdbh]) >= (IsAspen(code) ? 10.8 : 12.7) || age >= 80) break;
            HardwoodRecord thinned = r;
            thinned.t1Age = age;
            thinned.t1Removal = 10;
            SCOPED_TRACE(Describe(thinned));
            const HardwoodTable t = SimulateHardwoodStand(thinned);
            ASSERT_GT(t.rows.size(), i + 2);
            ASSERT_EQ(t.rows[i + 1][kSage], age);
            const double untreated = plain.rows[i + 1][kTdbh] - plain.rows[i][kTdbh];
            EXPECT_LE(t.rows[i + 2][kTdbh] - t.rows[i + 1][kTdbh], 1.5 * untreated);
        }
    }
}

TEST(HardwoodTableShapes, PrecommerciallyThinnedStandsGrowWhileYoungAndStayWithinPublishedSizes) {
    // Every species and class, both units, spaced to 1.8, 2.5 or 3 m (6, 8 or 10 ft) at the
    // first row in the pre-run's height window of 6 to 9 m, alone and followed 20 years later by
    // a commercial thinning of 30 %: from the spacing on, basal area and volume fall only at
    // the commercial thinning before the mean annual increment culminates, and the quadratic
    // mean DBH stays within 60 cm by 120 years.
    for (const auto& [r, plain] : EveryClassStand()) {
        const std::string code = r.species;
        const bool metric = r.metric;
        double window = 0;
        for (const HardwoodRow& row : plain.rows) {
            const double metres = metric ? row[kTh] : row[kTh] * 0.3048;
            if (metres >= 6 && metres <= 9) {
                window = row[kSage];
                break;
            }
        }
        ASSERT_GT(window, 0) << Describe(r);
        for (double spacing : {1.8, 2.5, 3.0}) {
            for (bool commercial : {false, true}) {
                HardwoodRecord thinned = r;
                thinned.t1Age = window;
                thinned.precommercialSpacing = metric ? spacing : std::round(spacing * 3.28084);
                if (commercial) {
                    thinned.t2Age = window + 20;
                    thinned.t2Removal = 30;
                }
                SCOPED_TRACE(Describe(thinned));
                const HardwoodTable t = SimulateHardwoodStand(thinned);
                ASSERT_TRUE(t.error.empty()) << t.error;
                ExpectNoFallWhileYoung(t, false, window);
                for (const HardwoodRow& row : t.rows) EXPECT_LE(Cm(r, row[kTdbh]), 60);
            }
        }
    }
}

}  // namespace
}  // namespace kvr
