// The hardwood model's equations and stand pieces: the anchored site curves, the site-class
// tables, the Weibull parts and the thinnings.

#include "hardwood_equations.h"
#include "hardwood_simulation.h"
#include "hardwood_species.h"
#include "hardwood_stand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kvr {
namespace {

const char* const kCodes[] = {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"};

TEST(HardwoodEquations, SiteCurveRisesFromTheGroundAtTotalAgeAndPassesTheSiteIndexAtBreastHeightAgeFifty) {
    for (const char* code : kCodes) {
        const HardwoodSpecies& s = *FindHardwoodSpecies(code);
        for (double siteIndexM = 8; siteIndexM <= 24; siteIndexM += 0.5) {
            const double si = siteIndexM * 3.28084;
            SCOPED_TRACE(std::string(code) + " SI " + std::to_string(siteIndexM));
            const double indexAge = 50 + YearsToBreastHeight(s, si);
            EXPECT_EQ(SiteCurve(s, si).IndexAge(), indexAge);
            EXPECT_NEAR(TopHeight(s, si, indexAge), si, 1e-9);
            EXPECT_NEAR(TopHeight(s, si, indexAge - 0.001), si, 0.01);
            // The published curve's shape on its own (total) age axis, scaled to the site index:
            // exactly for the aspens; for the other species from 50 years on within 0.4 %, and
            // younger never above the young trees' line.
            const bool aspen = SiteGroupOf(s) == HardwoodSiteGroup::Aspen;
            const double anchor = si / PublishedSiteHeight(s, si, indexAge);
            const double lineSlope = kYoungHeightGrowthRatio * si / indexAge;
            for (double age : {2.0, 5.0, 10.0, 20.0, 30.0, 50.0, 80.0, 150.0}) {
                const double published = anchor * PublishedSiteHeight(s, si, age);
                if (aspen) {
                    EXPECT_NEAR(TopHeight(s, si, age) / published, 1, 1e-12) << "age " << age;
                } else {
                    EXPECT_LT(TopHeight(s, si, age), std::min(published * 1.004, lineSlope * age)) << "age " << age;
                    if (age >= 50) {
                        EXPECT_NEAR(TopHeight(s, si, age) / published, 1, 0.004) << "age " << age;
                    }
                }
            }
            EXPECT_DOUBLE_EQ(TopHeight(s, si, 0), 0);
            double previous = 0;
            for (double age = 1; age <= 150; age += 1) {
                const double h = TopHeight(s, si, age);
                EXPECT_GT(h, previous);
                previous = h;
            }
        }
    }
}

TEST(HardwoodEquations, PublishedCurvesMissTheSiteIndexWhereTheAnchorMatters) {
    // Beech on a good site and the aspens on a good one (at breast-height age 50, total age
    // 54): the raw curve is off by over 1 ft.
    EXPECT_GT(std::fabs(PublishedSiteHeight(*FindHardwoodSpecies("AB"), 80, 50 + YearsToBreastHeight(*FindHardwoodSpecies("AB"), 80)) - 80), 1.0);
    EXPECT_GT(std::fabs(PublishedSiteHeight(*FindHardwoodSpecies("TA"), 67.3, 54) - 67.3), 1.0);
}

TEST(HardwoodEquations, YearsToBreastHeightFallWithTheSite) {
    const HardwoodSpecies& maple = *FindHardwoodSpecies("SM");
    EXPECT_DOUBLE_EQ(YearsToBreastHeight(maple, 60), 6);
    EXPECT_GT(YearsToBreastHeight(maple, 30), YearsToBreastHeight(maple, 70));
    EXPECT_DOUBLE_EQ(YearsToBreastHeight(maple, 5), 15);
    // The aspens' years are the published four on every site.
    for (const char* aspen : {"TA", "LA"})
        for (double siteIndex : {20.0, 60.0, 200.0}) EXPECT_DOUBLE_EQ(YearsToBreastHeight(*FindHardwoodSpecies(aspen), siteIndex), 4);
}

TEST(HardwoodEquations, OnlyAspensLoseVolumeToCullFromFiftyAndStemsToBreakupFromSixty) {
    struct Case {
        double age, netOfCull, breakup;
    };
    const Case aspen[] = {{40, 1, 0}, {50, 1, 0}, {51, 0.995, 0}, {60, 0.95, 0}, {65, 0.925, 0.01},
                          {70, 0.9, 0.02}, {120, 0.65, 0.02}, {300, 0, 0.02}};
    for (const char* code : {"TA", "LA"}) {
        for (const Case& c : aspen) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(c.age));
            EXPECT_NEAR(NetOfCullShare(*FindHardwoodSpecies(code), c.age), c.netOfCull, 1e-12);
            EXPECT_NEAR(BreakupMortality(*FindHardwoodSpecies(code), c.age), c.breakup, 1e-12);
        }
    }
    for (const char* code : {"RO", "RM", "SM", "YB", "WB", "AB", "WA"}) {
        EXPECT_EQ(NetOfCullShare(*FindHardwoodSpecies(code), 150), 1) << code;
        EXPECT_EQ(BreakupMortality(*FindHardwoodSpecies(code), 150), 0) << code;
    }
}

TEST(HardwoodEquations, IncompleteGammaMatchesClosedForms) {
    for (double x : {0.0, 0.1, 0.5, 1.0, 2.0, 5.0, 20.0}) {
        EXPECT_NEAR(UpperIncompleteGammaQ(1, x), std::exp(-x), 1e-12);
        EXPECT_NEAR(UpperIncompleteGammaQ(0.5, x), std::erfc(std::sqrt(x)), 1e-12);
        EXPECT_NEAR(UpperIncompleteGammaQ(2, x), (1 + x) * std::exp(-x), 1e-12);
    }
}

TEST(HardwoodEquations, SelfThinningLineMatchesItsClosedFormAcrossAndBeyondItsTable) {
    // The line's bend comes from a table: from DBHs of hundredths of an inch to hundreds of
    // inches, at the table's points, between them and beyond its ends, ln N agrees with
    // N_R(D) (1 + (D / Dc)^-p)^-q to 1e-13, the slope with its derivative to 1e-9 and the
    // slope's change with the second derivative to 1e-6.
    const DensityLine reineke = ReinekeLine(*FindHardwoodSpecies("TA"));
    auto closedForm = [&](double logMeanSquare) {
        const double below = std::exp(-0.5 * kYoungStandBend * (logMeanSquare - 2 * std::log(kYoungStandDbh)));
        return DensityLinePoint{reineke.logStemsAtOneInch + 0.5 * reineke.slope * logMeanSquare -
                                    kYoungStandPower * std::log1p(below),
                                reineke.slope + kYoungStandBend * kYoungStandPower * below / (1 + below),
                                -0.5 * kYoungStandBend * kYoungStandBend * kYoungStandPower * below /
                                    ((1 + below) * (1 + below))};
    };
    double worstLogStems = 0;
    double worstSlope = 0;
    double worstSlopeChange = 0;
    constexpr int kPoints = 200000;
    for (int i = 0; i <= kPoints; ++i) {
        // 2 ln D from -14 to 16 (D from 0.0009 to 3000 in), off the table's points but for a few.
        const double logMeanSquare = -14 + 30.0 * (i + (i % 97 == 0 ? 0 : 0.318)) / kPoints;
        const DensityLinePoint at = SelfThinningLineAt(reineke, logMeanSquare);
        const DensityLinePoint exact = closedForm(logMeanSquare);
        worstLogStems = std::max(worstLogStems, std::fabs(at.logStems - exact.logStems));
        worstSlope = std::max(worstSlope, std::fabs(at.slope - exact.slope));
        worstSlopeChange = std::max(worstSlopeChange, std::fabs(at.slopeChange - exact.slopeChange));
    }
    EXPECT_LT(worstLogStems, 1e-13);
    EXPECT_LT(worstSlope, 1e-9);
    EXPECT_LT(worstSlopeChange, 1e-6);
    // The stems themselves, far below and far above the bend.
    for (double dbh : {0.01, 0.3, 2.5, 9.7, 40.0, 400.0}) {
        SCOPED_TRACE(dbh);
        const double exact = std::exp(closedForm(2 * std::log(dbh)).logStems);
        EXPECT_NEAR(SelfThinningStems(*FindHardwoodSpecies("TA"), dbh), exact, 1e-12 * exact);
    }
}

TEST(HardwoodEquations, HonerVolumesAndRatios) {
    const HardwoodSpecies& oak = *FindHardwoodSpecies("RO");
    EXPECT_NEAR(TreeVolumeCubicFeet(oak, 10, 60), 100 / (1.512 + 336.509 / 60), 1e-9);
    const double k = 1 - 0.04365 * 0.145;
    EXPECT_NEAR(TreeVolumeCubicMetres(oak, 25, 18), 0.0043891 * 625 * k * k / (1.512 + 0.3048 * 336.509 / 18), 1e-12);
    EXPECT_DOUBLE_EQ(MerchantableRatio(oak, 0), 0.9057);
    EXPECT_DOUBLE_EQ(MerchantableRatio(oak, 2), 0);  // never negative
    EXPECT_DOUBLE_EQ(BoardFootRatio(0), 5.4332);
    EXPECT_DOUBLE_EQ(BoardFootRatio(2), 0);
}

TEST(HardwoodSpeciesTable, EveryCodeAndOnlyThose) {
    for (const char* code : kCodes) EXPECT_NE(FindHardwoodSpecies(code), nullptr) << code;
    for (const char* code : {"WP", "ro", "", "R", "ROX"}) EXPECT_EQ(FindHardwoodSpecies(code), nullptr) << code;
}

TEST(HardwoodSpeciesTable, SiteClassesByGroupAsTheWindowTitleShowsThem) {
    struct Case {
        const char* code;
        int siteClass;
        double metres;
        double feet;
    };
    const Case cases[] = {
        {"AB", 1, 9.3, 30.5}, {"RO", 2, 13.2, 43.3}, {"WA", 3, 17.2, 56.4}, {"YB", 4, 21.8, 71.5},
        {"SM", 5, 28.3, 92.8}, {"TA", 1, 8.6, 28.2}, {"LA", 3, 14.6, 47.9}, {"TA", 5, 20.5, 67.3},
        {"WB", 1, 9.5, 31.2}, {"RM", 3, 18.8, 61.7}, {"WB", 4, 25.9, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " class " + std::to_string(c.siteClass));
        EXPECT_DOUBLE_EQ(HardwoodSiteIndex(c.code, c.siteClass, 0, true), c.metres);
        EXPECT_DOUBLE_EQ(HardwoodSiteIndex(c.code, c.siteClass, 0, false), c.feet);
        EXPECT_DOUBLE_EQ(HardwoodSiteIndex(c.code, 0, -c.siteClass - 0.7, true), c.metres);  // SIB -n.7
    }
    // Classes a group lacks, and a given site index that wins over the class.
    EXPECT_EQ(HardwoodSiteIndex("RM", 5, 0, true), 0);
    EXPECT_EQ(HardwoodSiteIndex("SM", 0, 0, true), 0);
    EXPECT_EQ(HardwoodSiteIndex("SM", 6, 0, false), 0);
    EXPECT_EQ(HardwoodSiteIndex("XX", 2, 0, true), 0);
    EXPECT_DOUBLE_EQ(HardwoodSiteIndex("RM", 5, 16.5, true), 16.5);
}

TEST(HardwoodStandParts, WeibullPartsAddUpAndAreConsistent) {
    const DbhDistribution d(1000, 6);
    const double ba = kBasalAreaFactor * 36 * 1000;
    EXPECT_NEAR(d.StemsAbove(0), 1000, 1e-9);
    EXPECT_NEAR(d.BasalAreaAbove(0), ba, 1e-9);
    EXPECT_NEAR(d.QmdOfLargest(1000), 6, 1e-12);
    EXPECT_NEAR(d.QmdOfLargest(2000), 6, 1e-12);
    double previous = 6;
    for (double count : {900.0, 500.0, 100.0, 40.0, 5.0}) {
        const double largest = d.QmdOfLargest(count);
        EXPECT_GT(largest, previous);
        previous = largest;
    }
    // The trees above a limit have a quadratic mean above it.
    const double stems = d.StemsAbove(10);
    const double meanDbh = std::sqrt(d.BasalAreaAbove(10) / (kBasalAreaFactor * stems));
    EXPECT_GT(meanDbh, 10);
    EXPECT_LT(stems, 1000);
    // A stand whose every tree is above the limit is its own part.
    EXPECT_NEAR(d.QmdOfLargest(d.StemsAbove(10)), meanDbh, 1e-9);
}

TEST(HardwoodStandParts, TabulatedWeibullSharesMatchTheIncompleteGamma) {
    // Basal area above a limit and the quadratic mean DBH of the largest trees come from
    // tables of the fixed shape; across the tables, between their points and beyond them they
    // agree with the incomplete gamma function evaluated directly.
    const double a = 1 + 2 / kWeibullShape;
    const double stems = 1000;
    const double qmd = 6;
    const double scale = qmd / std::sqrt(std::tgamma(a));
    const DbhDistribution d(stems, qmd);
    const double ba = kBasalAreaFactor * qmd * qmd * stems;
    for (double limit : {1e-3, 0.37, 2.0, 5.123, 6.0, 9.99, 14.5, 23.9, 24.1, 30.0}) {
        SCOPED_TRACE(limit);
        const double exact = ba * UpperIncompleteGammaQ(a, std::pow(limit / scale, kWeibullShape));
        EXPECT_NEAR(d.BasalAreaAbove(limit), exact, 1e-10 * ba);
    }
    // Beyond the table the tiny shares keep their relative accuracy.
    for (double limit : {25.5, 30.0, 45.0}) {
        SCOPED_TRACE(limit);
        const double exact = ba * UpperIncompleteGammaQ(a, std::pow(limit / scale, kWeibullShape));
        ASSERT_GT(exact, 0);
        EXPECT_NEAR(d.BasalAreaAbove(limit) / exact, 1, 1e-6);
    }
    for (double count : {999.0, 950.0, 900.0, 880.0, 640.0, 123.4, 40.47, 1.0, 0.01, 1e-4}) {
        SCOPED_TRACE(count);
        const double share = count / stems;
        const double exact = qmd * std::sqrt(UpperIncompleteGammaQ(a, -std::log(share)) / share);
        EXPECT_NEAR(d.QmdOfLargest(count), exact, 1e-10 * exact);
    }
}

TEST(HardwoodStandParts, AStartingStandsDominantTreesHaveTheDbhOfItsTopHeight) {
    // From saplings of tens of thousands of stems to stands barely denser than their dominant
    // trees and ones sparser than them, for every species: the stand lies on its density line
    // and its 100 largest trees per hectare have the regional curve's DBH at the top height.
    for (const char* code : {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"}) {
        const HardwoodSpecies& s = *FindHardwoodSpecies(code);
        for (double height : {8.0, 10.0, 12.0, 30.0, 60.0, 90.0, 105.0, 118.0, 125.0}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(height));
            const double dominant = RegionalDbhForHeight(s, height);
            const HardwoodStand stand = InitialStandAtTopHeight(s, height);
            ASSERT_GT(stand.qmd, 0);
            EXPECT_NEAR(stand.stems, SelfThinningStems(s, stand.qmd), 1e-9 * stand.stems);
            EXPECT_NEAR(DbhDistribution(stand.stems, stand.qmd).QmdOfLargest(kTopHeightStemsPerAcre), dominant,
                        1e-12 * dominant);
        }
    }
}

TEST(HardwoodStandParts, ThinningsRemoveWhatTheySay) {
    const HardwoodStand stand{800, 6};
    const HardwoodStand thinned = CommercialThinning(stand, 30);
    EXPECT_NEAR(thinned.BasalArea(), 0.7 * stand.BasalArea(), 1e-9);
    EXPECT_GT(thinned.qmd, stand.qmd);  // smaller trees than the mean go
    EXPECT_LT(thinned.stems, 0.7 * stand.stems);

    const HardwoodStand spaced = PrecommercialThinning({5000, 1.5}, 8);
    EXPECT_NEAR(spaced.stems, 43560.0 / 64, 1e-9);
    EXPECT_GT(spaced.qmd, 1.5);  // from below
    const HardwoodStand open{300, 4};
    EXPECT_EQ(PrecommercialThinning(open, 8).stems, 300);
}

TEST(HardwoodStandParts, GrowthKeepsTheStandUnderItsDensityLine) {
    const HardwoodSpecies& s = *FindHardwoodSpecies("RM");
    HardwoodStand stand = InitialStand(s, 60, 15);
    ASSERT_GT(stand.qmd, 0);
    EXPECT_NEAR(stand.stems, SelfThinningStems(s, stand.qmd), 1e-6 * stand.stems);
    for (int year = 0; year < 100; ++year) {
        const HardwoodStand next = GrowOneYear(s, 60, stand);
        EXPECT_GT(next.qmd, stand.qmd);
        EXPECT_LE(next.stems, stand.stems);
        EXPECT_LE(next.stems, SelfThinningStems(s, next.qmd) * (1 + 1e-9));
        stand = next;
    }
}

TEST(HardwoodStandParts, SelfThinningLeavesTheStandOnItsLineAndKeepsTheSurvivorsBasalArea) {
    // A year's growth of stands on, a little above and far above their density line: the
    // survivors lie on the line, and the grown basal area is theirs plus that of the dead,
    // each of kMortalityDiameterRatio of the grown quadratic mean DBH.
    const HardwoodSpecies& s = *FindHardwoodSpecies("SM");
    for (double excess : {1.0, 1.02, 1.5, 4.0, 40.0}) {
        SCOPED_TRACE(excess);
        const double qmd = 3;
        const HardwoodStand stand{excess * SelfThinningStems(s, qmd), qmd};
        const DbhDistribution d(stand.stems, stand.qmd);
        const double larger = d.BasalAreaAbove(stand.qmd);
        const double meanSquare = qmd * qmd + AnnualBasalAreaGrowth(s, 60, qmd, larger) / kBasalAreaFactor;
        const HardwoodStand grown = GrowOneYear(s, 60, stand);
        ASSERT_LT(grown.stems, stand.stems);
        EXPECT_NEAR(grown.stems, SelfThinningStems(s, grown.qmd), 1e-9 * grown.stems);
        const double dead = stand.stems - grown.stems;
        EXPECT_NEAR(grown.stems * grown.qmd * grown.qmd + dead * kMortalityDiameterRatio * kMortalityDiameterRatio * meanSquare, stand.stems * meanSquare,
                    1e-9 * stand.stems * meanSquare);
    }
}

TEST(HardwoodStandParts, SurvivorsMeanSquareGainMatchesItsClosedFormAcrossAndBeyondItsTable) {
    // Tabulated: at the table's points, between them and beyond its end the gain agrees with
    // ln(1 - r^2 + r^2 e^u) - u to 1e-13, its slope with the derivative to 1e-9 and its
    // curvature with the second derivative to 1e-6.
    const double r2 = kMortalityDiameterRatio * kMortalityDiameterRatio;
    double worstValue = 0;
    double worstSlope = 0;
    double worstCurvature = 0;
    constexpr int kPoints = 100000;
    for (int i = 0; i <= kPoints; ++i) {
        const double u = -3.0 * (i + (i % 89 == 0 ? 0 : 0.291)) / kPoints;
        const double kept = 1 - r2 + r2 * std::exp(u);
        const MeanSquareGain gain = SurvivorsMeanSquareGain(u);
        worstValue = std::max(worstValue, std::fabs(gain.value - (std::log(kept) - u)));
        worstSlope = std::max(worstSlope, std::fabs(gain.slope - (r2 * std::exp(u) / kept - 1)));
        worstCurvature = std::max(worstCurvature, std::fabs(gain.curvature - r2 * (1 - r2) * std::exp(u) / (kept * kept)));
    }
    EXPECT_LT(worstValue, 1e-13);
    EXPECT_LT(worstSlope, 1e-9);
    EXPECT_LT(worstCurvature, 1e-6);
    EXPECT_EQ(SurvivorsMeanSquareGain(0).value, 0);
}

TEST(HardwoodStandParts, SelfThinnedSurvivorsLieOnTheLineAtEveryShare) {
    // From stands a hair above their line to ones that lose nine tenths of their stems in a
    // year (beyond the table of the survivors' mean square), in saplings and in poles, the
    // survivors lie on the line to Newton's tolerance and keep the basal area of the grown
    // stand less the dead's.
    const HardwoodSpecies& s = *FindHardwoodSpecies("WB");
    for (double qmd : {0.4, 3.0, 11.0}) {
        for (double excess : {1.0001, 1.003, 1.08, 1.3, 2.0, 3.5, 6.0, 7.5, 9.0, 20.0}) {
            SCOPED_TRACE(std::to_string(qmd) + " " + std::to_string(excess));
            const HardwoodStand stand{excess * SelfThinningStems(s, qmd), qmd};
            const double larger = DbhDistribution(stand.stems, stand.qmd).BasalAreaAbove(stand.qmd);
            const double meanSquare = qmd * qmd + AnnualBasalAreaGrowth(s, 70, qmd, larger) / kBasalAreaFactor;
            const HardwoodStand grown = GrowOneYear(s, 70, stand);
            ASSERT_LT(grown.stems, stand.stems);
            EXPECT_NEAR(std::log(grown.stems), std::log(SelfThinningStems(s, grown.qmd)), 1e-11);
            const double dead = stand.stems - grown.stems;
            const double deadSquare = kMortalityDiameterRatio * kMortalityDiameterRatio * meanSquare;
            EXPECT_NEAR((grown.stems * grown.qmd * grown.qmd + dead * deadSquare) / (stand.stems * meanSquare), 1,
                        1e-12);
        }
    }
}

TEST(HardwoodStandParts, ACrowdedStandLosesAtMostItsShareAndStaysOnItsLine) {
    // Stands from a little to far above their line, saplings and poles: a year with a bound
    // on the survivors keeps exactly that share where the line would take more, and the
    // survivors' qmd is the line's for their stems (held there by the crowding, below what the
    // growth and the dead would give them); within the bound the year is the unbounded one.
    const HardwoodSpecies& s = *FindHardwoodSpecies("WA");
    const StandGrowth growth(s, 85);
    for (double qmd : {0.6, 3.0, 9.0}) {
        for (double excess : {1.01, 1.2, 2.0, 5.0}) {
            SCOPED_TRACE(std::to_string(qmd) + " " + std::to_string(excess));
            const HardwoodStand stand{excess * SelfThinningStems(s, qmd), qmd};
            const HardwoodStand free = growth.GrowOneYear(stand);
            const HardwoodStand bounded = growth.GrowOneYear(stand, kLeastSurvivingSharePerYear);
            if (free.stems >= kLeastSurvivingSharePerYear * stand.stems) {
                EXPECT_EQ(bounded.stems, free.stems);
                EXPECT_EQ(bounded.qmd, free.qmd);
                continue;
            }
            EXPECT_NEAR(bounded.stems, kLeastSurvivingSharePerYear * stand.stems, 1e-9 * stand.stems);
            EXPECT_NEAR(std::log(bounded.stems), std::log(SelfThinningStems(s, bounded.qmd)), 1e-11);
            EXPECT_LT(bounded.qmd, free.qmd);
            EXPECT_GT(bounded.qmd, 0);
        }
    }
    // Five bounded years lose at most kMostSelfThinningPerPeriod.
    EXPECT_NEAR(std::pow(kLeastSurvivingSharePerYear, 5), 1 - kMostSelfThinningPerPeriod, 1e-12);
}

TEST(HardwoodStandParts, ReleasedTreesGrowFasterOnTheStandsOwnBasalAreaGrowth) {
    // A thinned stand below its line: released, its mean tree grows 1 + release times the
    // basal area of the unreleased one's, on fewer stems, while the stand's basal area grows
    // as much as without the release; the release fades by kReleaseKeptPerYear a year.
    const HardwoodSpecies& s = *FindHardwoodSpecies("SM");
    const StandGrowth growth(s, 60);
    const HardwoodStand onLine{SelfThinningStems(s, 8), 8};
    const HardwoodStand thinned = growth.AfterThinning(CommercialThinning(onLine, 30), 0);
    ASSERT_LT(thinned.lineShare, 1);
    EXPECT_EQ(thinned.release, 0);
    const HardwoodStand released = growth.AfterThinning(CommercialThinning(onLine, 30), 0.3);
    EXPECT_NEAR(released.release, kReleasePerRemovedShare * 0.3, 1e-12);
    // Well below its line (the lowered line lies close to the residual stand).
    HardwoodStand open = thinned;
    open.stems *= 0.6;
    HardwoodStand openReleased = open;
    openReleased.release = released.release;
    const HardwoodStand plain = growth.GrowOneYear(open);
    const HardwoodStand faster = growth.GrowOneYear(openReleased);
    ASSERT_EQ(plain.stems, open.stems);  // no tree dies
    const double square = open.qmd * open.qmd;
    EXPECT_NEAR(faster.qmd * faster.qmd - square, (1 + released.release) * (plain.qmd * plain.qmd - square), 1e-9);
    EXPECT_LT(faster.stems, plain.stems);
    EXPECT_NEAR(faster.BasalArea(), plain.BasalArea(), 1e-9 * plain.BasalArea());
    EXPECT_NEAR(faster.release, released.release * kReleaseKeptPerYear, 1e-12);
}

// The share of a stand's basal area in trees larger than its quadratic mean DBH.
double BasalAreaShareAboveQmd(const HardwoodStand& stand) {
    return DbhDistribution(stand.stems, stand.qmd).BasalAreaAbove(stand.qmd) / stand.BasalArea();
}

TEST(HardwoodStandParts, EachThinningLowersTheLineInTheSameProportion) {
    // A thinning lowers the stand's line to s R^1.15 of the untreated line, s the share the
    // line lay at before it and R the residual stems over that line's at the residual qmd: the
    // same thinning of a stand on the untreated line and of one on a line lowered to a half
    // lowers each line in the same proportion (before, the second went to (R/2)^1.15 of the
    // untreated line, a fall of 0.9 times the first's, and its residual trees died the
    // faster), never below a fifth of the untreated line.
    for (const char* code : {"AB", "WB"}) {
        const HardwoodSpecies& s = *FindHardwoodSpecies(code);
        const StandGrowth growth(s, 60);
        for (double percent : {10.0, 30.0, 60.0}) {
            SCOPED_TRACE(std::string(code) + " " + std::to_string(percent) + " %");
            const HardwoodStand full{SelfThinningStems(s, 10), 10};
            const HardwoodStand half{0.5 * SelfThinningStems(s, 10), 10, 0.5};
            const HardwoodStand first = growth.AfterThinning(CommercialThinning(full, percent), 0);
            const HardwoodStand second = growth.AfterThinning(CommercialThinning(half, percent), 0);
            const HardwoodStand cut = CommercialThinning(full, percent);
            const double relative = cut.stems / SelfThinningStems(s, cut.qmd);
            EXPECT_NEAR(first.lineShare, std::max(0.2, std::pow(relative, 1.15)), 1e-12);
            EXPECT_NEAR(second.lineShare, std::max(0.2, 0.5 * std::pow(relative, 1.15)), 1e-12);
            EXPECT_LT(first.lineShare, relative);  // just under the residual stand
        }
    }
}

TEST(HardwoodStandParts, AStandBelowFullOccupancyGrowsNoMoreThanItsShareOfAFullyStockedStand) {
    // A stand whose line lies below 0.55 of the untreated line grows at most its line's share
    // over 0.55 of the basal area a fully stocked stand of its quadratic mean DBH grows,
    // however much the growth equation's response to the lower competition would give it:
    // thinned by 60 %, paper birch would grow 1.9 times and trembling aspen 1.4 times the
    // basal area of a fully stocked stand of their size (and did before), beech 0.58 times,
    // each more than the bound of half of it. After a light thinning the bound does not hold
    // the stand back (paper birch there grows 1.26 times a fully stocked stand's basal area).
    // Unreleased and a little below its line, so that the bound shows in the basal area.
    struct Case {
        const char* code;
        double percent;
        bool held;  // the growth equation alone would grow more than the bound
    };
    for (const Case& c : {Case{"WB", 60, true}, Case{"TA", 60, true}, Case{"AB", 60, true}, Case{"AB", 10, false},
                          Case{"WB", 10, false}}) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.percent) + " %");
        const HardwoodSpecies& s = *FindHardwoodSpecies(c.code);
        const StandGrowth growth(s, 60);
        const HardwoodStand before{SelfThinningStems(s, 10), 10};
        HardwoodStand thinned = growth.AfterThinning(CommercialThinning(before, c.percent), 0);
        const double fullStems = SelfThinningStems(s, thinned.qmd);
        thinned.stems = 0.9 * thinned.lineShare * fullStems;
        const HardwoodStand grown = growth.GrowOneYear(thinned);
        ASSERT_NEAR(grown.stems, thinned.stems, 1e-12 * thinned.stems);  // below its line: no tree dies
        const HardwoodStand full{fullStems, thinned.qmd};
        const double fullGrowth = fullStems * AnnualBasalAreaGrowth(s, 60, full.qmd, full.BasalArea() * BasalAreaShareAboveQmd(full));
        const double byEquation =
            thinned.stems * AnnualBasalAreaGrowth(s, 60, thinned.qmd, thinned.BasalArea() * BasalAreaShareAboveQmd(thinned));
        const double bound = thinned.lineShare < 0.55 ? thinned.lineShare / 0.55 * fullGrowth : byEquation;
        EXPECT_EQ(byEquation > bound, c.held);
        EXPECT_NEAR(grown.BasalArea() - thinned.BasalArea(), std::min(byEquation, bound), 1e-9 * fullGrowth);
    }
}

TEST(HardwoodEquations, TabulatedFunctionsReadTheirExactFunctionOutsideTheirRange) {
    // A table of x^3 - x on [-1, 1) in 64 steps: inside, the cubics are the function itself;
    // outside, at its ends, beyond them, at infinities and for a NaN, the reading is the
    // caller's exact function's.
    CubicSteps<64> table;
    table.Fit(-1, 2.0 / 64, [](double x) { return ValueAndSlope{x * x * x - x, 3 * x * x - 1}; });
    auto exact = [](double x) { return CubicPoint{1000 + x, 2000, 3000}; };
    auto exactValue = [](double x) { return 1000 + x; };
    for (double x : {-1.0, -0.37, 0.0, 0.5, 0.999}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(table.Value(x, exactValue), x * x * x - x, 1e-12);
        const CubicPoint at = table.At(x, exact);
        EXPECT_NEAR(at.value, x * x * x - x, 1e-12);
        EXPECT_NEAR(at.slope, 3 * x * x - 1, 1e-9);
        EXPECT_NEAR(at.curvature, 6 * x, 1e-6);
    }
    for (double x : {1.0, 1.5, -1.0001, -7.0, double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(table.Value(x, exactValue), 1000 + x);
        EXPECT_EQ(table.At(x, exact).slope, 2000);
    }
    EXPECT_TRUE(std::isnan(table.Value(double(NAN), exactValue)));
    EXPECT_EQ(table.At(double(NAN), exact).slope, 2000);
}

}  // namespace
}  // namespace kvr
