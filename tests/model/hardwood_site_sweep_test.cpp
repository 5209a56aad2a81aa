// Every hardwood species over every site index the steps accept (0.25 m and 1 ft apart), in
// both units, untreated: young stands thin gradually onto the density line and the total mean
// annual increment culminates in the published order and ranges; and a fixed set of thinned
// stands responds to thinning within the published range. The simulation library is called
// directly, so the sweep stays fast enough for every test run.

#include "hardwood_simulation.h"
#include "hardwood_tables.h"
#include "species_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kvr {
namespace {

const char* const kCodes[] = {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"};

bool IsAspen(const std::string& code) { return code == "TA" || code == "LA"; }

// The age at which total MAI is highest.
double CulminationAge(const HardwoodTable& t) { return test::PeakRow(t, kTmai)[kSage]; }

TEST(HardwoodSiteSweep, UntreatedStandsThinGraduallyAndCulminateInThePublishedRanges) {
    // Culmination ages by species and metric site index, for the order across species.
    std::map<std::string, std::map<double, double>> culmination;
    for (const char* code : kCodes) {
        const bool aspen = IsAspen(code);
        const double classThree = *HardwoodClassSiteIndex(*FindHardwoodSite(code)->hardwoodGroup, 3, true);
        for (bool metric : {true, false}) {
            double onPoorerSite = 1000;  // the culmination age on the site index below
            for (double si : test::AcceptedSiteIndices(code, metric)) {
                const HardwoodRecord r = test::UntreatedStand(code, metric, si);
                const double metres = metric ? si : si * 0.3048;
                SCOPED_TRACE(std::string(code) + (metric ? " SI m " : " SI ft ") + std::to_string(si));
                const HardwoodTable t = SimulateHardwoodStand(r);
                ASSERT_TRUE(t.error.empty()) << t.error;

                test::ExpectYoungStandStemsInRange(t, metric);

                // Five-year losses from age 10: at most 35 %, aspen suckers on the best sites
                // included, and from 10 to 30 years not rising with age (by more than 3 points
                // from one period to the next).
                double before = 1;
                for (std::size_t i = 1; i < t.rows.size(); ++i) {
                    if (t.rows[i - 1][kSage] < 10) continue;
                    const double loss = 1 - t.rows[i][kTf] / t.rows[i - 1][kTf];
                    SCOPED_TRACE("from age " + std::to_string(t.rows[i - 1][kSage]));
                    EXPECT_LE(loss, 0.35);
                    if (t.rows[i][kSage] <= 30) {
                        EXPECT_LE(loss, before + 0.03);
                        before = loss;
                    }
                }

                // Culmination comes later on a poorer site, never sooner.
                const double age = CulminationAge(t);
                EXPECT_LE(age, onPoorerSite);
                onPoorerSite = age;
                if (metric) culmination[code][si] = age;
                if (aspen) {
                    // Aspen: 35 to 50 years from class 3 on, later on poorer sites, and the MAI
                    // has fallen by 120.
                    EXPECT_GE(age, 35);
                    EXPECT_LE(age, metres >= classThree - 1e-9 ? 50 : 80);
                    EXPECT_LT(t.rows.back()[kTmai], test::PeakRow(t, kTmai)[kTmai]);
                } else {
                    EXPECT_GE(age, 45);
                    EXPECT_LE(age, 120);
                }
            }
        }
    }
    // At the same site index, sugar maple, beech and yellow birch culminate no earlier than
    // paper birch.
    for (const auto& [si, whiteBirch] : culmination["WB"]) {
        for (const char* late : {"SM", "AB", "YB"}) {
            SCOPED_TRACE(std::string(late) + " SI m " + std::to_string(si));
            EXPECT_GE(culmination[late][si], whiteBirch);
        }
    }
}

TEST(HardwoodSiteSweep, YoungAspenFollowTheOntarioPoplarCurve) {
    // Both aspens at a site index of 18 m, untreated, against the Ontario poplar growth curve
    // (Penner et al. 2008) from 15 to 30 years: stems and quadratic mean DBH within 30 %.
    // Largetooth aspen, whose maximum density is 0.93 of trembling aspen's, holds 0.63 of the
    // curve's stems at 30 years (see the known limits in docs/hardwood-model.md).
    struct Point {
        double age, stems, dbh;
    };
    const Point curve[] = {{15, 5510, 4.4}, {20, 4540, 5.8}, {25, 3850, 7.1}, {30, 3310, 8.3}};
    for (const char* code : {"TA", "LA"}) {
        const HardwoodTable t = SimulateHardwoodStand(test::UntreatedStand(code, true, 18));
        for (const Point& p : curve) {
            SCOPED_TRACE(std::string(code) + " at " + std::to_string(p.age));
            const HardwoodRow& row = test::RowNearestAge(t, p.age);
            ASSERT_EQ(row[kSage], p.age);
            const bool largetoothAtThirty = std::string(code) == "LA" && p.age == 30;
            EXPECT_GE(row[kTf] / p.stems, largetoothAtThirty ? 0.6 : 0.7);
            EXPECT_LE(row[kTf] / p.stems, 1.3);
            EXPECT_GE(row[kTdbh] / p.dbh, 0.7);
            EXPECT_LE(row[kTdbh] / p.dbh, 1.3);
        }
    }
}

TEST(HardwoodSiteSweep, EveryAcceptedSiteIndexReachesTheCommercialThinningSizeBy120) {
    // The pre-run's commercial thinning needs a merchantable DBH of 14 cm (5.5 in): every
    // species on every site index the steps accept, the lowest included, reaches it by 120
    // years, so that such a stand can be thinned.
    for (const char* code : kCodes) {
        for (bool metric : {true, false}) {
            for (double si : test::AcceptedSiteIndices(code, metric)) {
                SCOPED_TRACE(std::string(code) + (metric ? " SI m " : " SI ft ") + std::to_string(si));
                const HardwoodTable t = SimulateHardwoodStand(test::UntreatedStand(code, metric, si));
                ASSERT_TRUE(t.error.empty()) << t.error;
                EXPECT_EQ(t.rows.back()[kSage], 120);
                EXPECT_GE(t.rows.back()[kMdbh], metric ? 14 : 5.5);
            }
        }
    }
}

TEST(HardwoodSiteSweep, ThinningFromBelowGainsNoMoreThanPublished) {
    // Every species on classes 2 to 4, both units: a commercial thinning of 10, 30 or 60 % of
    // the basal area at the first row whose merchantable DBH reaches 14 cm (5.5 in). After 10
    // or 30 %, the next ten years' net volume growth lies within 0.85 to 1.2 times the
    // unthinned stand's, and the total production (standing plus removed) at 120 years within
    // 0.9 to 1.1 times; after 60 % the production is below the unthinned stand's: every
    // species alike, aspen (which breaks up faster once thinned) and paper birch on class 2
    // (first thinned at 70 years) included.
    for (const char* code : kCodes) {
        for (int siteClass = 2; siteClass <= 4; ++siteClass) {
            for (bool metric : {true, false}) {
                const HardwoodRecord r = test::UntreatedStand(code, metric, 0, siteClass);
                const HardwoodTable plain = SimulateHardwoodStand(r);
                double at = 0;
                for (const HardwoodRow& row : plain.rows) {
                    if ((metric ? row[kMdbh] : row[kMdbh] * 2.54) >= 14) {
                        at = row[kSage];
                        break;
                    }
                }
                SCOPED_TRACE(std::string(code) + " class " + std::to_string(siteClass) + (metric ? " metric" : " imperial") +
                             " at " + std::to_string(at));
                ASSERT_GT(at, 0);
                double plainAt = 0, plainLater = 0;
                for (const HardwoodRow& row : plain.rows) {
                    if (row[kSage] == at) plainAt = row[kTvol];
                    if (row[kSage] == at + 10) plainLater = row[kTvol];
                }
                const double plainGrowth = plainLater - plainAt;
                for (double percent : {10.0, 30.0, 60.0}) {
                    SCOPED_TRACE(std::to_string(percent) + " %");
                    HardwoodRecord thinned = r;
                    thinned.t1Age = at;
                    thinned.t1Removal = percent;
                    const HardwoodTable t = SimulateHardwoodStand(thinned);
                    ASSERT_TRUE(t.error.empty()) << t.error;
                    double after = -1, later = -1;
                    int seen = 0;
                    for (const HardwoodRow& row : t.rows) {
                        if (row[kSage] == at && ++seen == 2) after = row[kTvol];
                        if (row[kSage] == at + 10) later = row[kTvol];
                    }
                    ASSERT_GE(after, 0);
                    ASSERT_GE(later, 0);
                    const double production = t.rows.back()[kCtvol] / plain.rows.back()[kCtvol];
                    if (percent <= 30) {
                        if (plainGrowth > 0) {
                            EXPECT_GE((later - after) / plainGrowth, 0.85);
                            EXPECT_LE((later - after) / plainGrowth, 1.2);
                        }
                        EXPECT_GE(production, 0.9);
                        EXPECT_LE(production, 1.1);
                    } else {
                        EXPECT_LT(production, 1.0);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace kvr
