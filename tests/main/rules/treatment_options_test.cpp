#include "treatment_options.h"

#include <gtest/gtest.h>

#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::StandRow;

YieldTableValues Table(const std::vector<StandRow>& rows) {
    const YieldTableRead read = ParseYieldTable(test::YieldOutputText(8, rows));
    EXPECT_TRUE(read.table);
    return read.table ? *read.table : YieldTableValues{};
}

PreRunTiming ByAge(int t1, int t2 = -1) { return {t1, -1, t2}; }
PreRunTiming ByDbh(double t1, int t2 = -1) { return {-1, t1, t2}; }

TEST(ReadPreRunTiming, TakesTheChosenTimingAndAnOpenTreatment2Age) {
    PreRunTiming t = ReadPreRunTiming(true, false, "25.9", "7", true, "40");
    EXPECT_EQ(t.t1Age, 25);  // whole years, rounded down
    EXPECT_EQ(t.t1Dbh, -1);
    EXPECT_EQ(t.t2Age, 40);
    t = ReadPreRunTiming(false, true, "25", "12.5", false, "40");
    EXPECT_EQ(t.t1Age, -1);
    EXPECT_EQ(t.t1Dbh, 12.5);
    EXPECT_EQ(t.t2Age, -1);  // Age2 disabled
    t = ReadPreRunTiming(true, false, "", "", true, "");
    EXPECT_EQ(t.t1Age, 0);   // empty reads 0
    EXPECT_EQ(t.t2Age, -1);  // empty Age2 gives no treatment-2 age
    t = ReadPreRunTiming(false, false, "25", "12", true, "x");
    EXPECT_EQ(t.t1Age, -1);
    EXPECT_EQ(t.t1Dbh, -1);
    EXPECT_EQ(t.t2Age, 0);
}

TEST(HasUsableTreatment1Time, OnlyAgesOneTo119AndDiametersInsideZeroToFifty) {
    struct Case { PreRunTiming timing; bool usable; };
    const Case cases[] = {
        {ByAge(0), false}, {ByAge(1), true}, {ByAge(119), true}, {ByAge(120), false},
        {ByAge(500), false}, {ByDbh(0), false}, {ByDbh(0.1), true}, {ByDbh(49.9), true},
        {ByDbh(50), false}, {PreRunTiming{}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasUsableTreatment1Time(c.timing), c.usable) << c.timing.t1Age << " " << c.timing.t1Dbh;
    }
}

TEST(ThresholdsFor, FollowsModelTypeUnitAndTiming) {
    struct Case {
        ModelKind model;
        Units unit;
        bool byDbh;
        TreatmentThresholds t;
    };
    const Case cases[] = {
        {ModelKind::Softwood, Units::Metric, false, {14.0, 2.0, 9.0, false}},
        {ModelKind::Softwood, Units::Metric, true, {14.0, 2.0, 9.0, false}},
        {ModelKind::Softwood, Units::Imperial, false, {5.5, 6.5, 30.0, false}},
        {ModelKind::Softwood, Units::Imperial, true, {5.5, 6.0, 30.0, false}},
        {ModelKind::Hardwood, Units::Metric, false, {14.0, 6.0, 9.0, true}},
        {ModelKind::Hardwood, Units::Imperial, false, {5.5, 20.0, 30.0, true}},
    };
    for (const Case& c : cases) {
        const TreatmentThresholds t = ThresholdsFor(c.model, c.unit, c.byDbh);
        EXPECT_EQ(t.commercialMinMdbh, c.t.commercialMinMdbh) << TextOf(c.model) << TextOf(c.unit);
        EXPECT_EQ(t.precommercialMinTh, c.t.precommercialMinTh) << TextOf(c.model) << TextOf(c.unit) << c.byDbh;
        EXPECT_EQ(t.precommercialMaxTh, c.t.precommercialMaxTh) << TextOf(c.model) << TextOf(c.unit);
        EXPECT_EQ(t.treatment2WithinFiveYears, c.t.treatment2WithinFiveYears) << TextOf(c.model);
    }
}

const TreatmentThresholds kSoftMetric = ThresholdsFor(ModelKind::Softwood, Units::Metric, false);

TEST(ScanTreatmentRows, TheFirstRowThatReachesTheTimeDecidesTreatment1) {
    // Age 23 with rows at 20 and 25: the row at 25 decides.
    const YieldTableValues table = Table({{20, 5, 0, 4000, 1.5}, {25, 8, 14.0, 3000, 9.0},
                                          {30, 12, 16, 2500, 11}});
    TreatmentScan s = ScanTreatmentRows(table, ByAge(23), kSoftMetric);
    EXPECT_TRUE(s.atTreatment1);
    EXPECT_TRUE(s.commercialPossible);     // MDBH 14.0 reaches 14.0
    EXPECT_TRUE(s.precommercialPossible);  // TH 9.0 is the window's upper end
    EXPECT_EQ(s.stemsText, " 3000");

    s = ScanTreatmentRows(table, ByAge(20), kSoftMetric);
    EXPECT_FALSE(s.commercialPossible);
    EXPECT_FALSE(s.precommercialPossible);  // TH 1.5 is below 2.0
    EXPECT_FALSE(s.stemsText);

    s = ScanTreatmentRows(table, ByAge(35), kSoftMetric);  // beyond the last row
    EXPECT_FALSE(s.atTreatment1);
    EXPECT_FALSE(s.commercialPossible || s.precommercialPossible);

    s = ScanTreatmentRows(table, ByDbh(7.5), kSoftMetric);  // first TDBH of 7.5 or more
    EXPECT_TRUE(s.commercialPossible);
    EXPECT_EQ(s.stemsText, " 3000");
}

// Timed by DBH, the model thins at the age whose coming growth reaches the trigger, so the
// first row at the trigger can be the stand right after the spacing already entered. The
// stems for the spacing check are those before the thinning: the stems left by the spacing
// itself (times the stocking) would call for a wider spacing at every try. What is possible
// is still judged on the first row at the trigger.
TEST(ScanTreatmentRows, ByDbhTakesTheStemsBeforeAThinningAtTheTriggerAge) {
    const TreatmentThresholds imperialByDbh = ThresholdsFor(ModelKind::Softwood, Units::Imperial, true);
    const YieldTableValues thinned = Table({{20, 1.9, 0, 8052, 17.8}, {25, 2.6, 5.0, 4779, 23.1},
                                            {25, 3.2, 5.6, 1089, 23.1}, {30, 4.0, 5.8, 1089, 28.2}});
    TreatmentScan s = ScanTreatmentRows(thinned, ByDbh(3), imperialByDbh);
    EXPECT_TRUE(s.precommercialPossible);
    EXPECT_TRUE(s.commercialPossible);  // MDBH 5.6 of the row at the trigger
    EXPECT_EQ(s.stemsText, " 4779");

    // A row reaching the trigger at a new age is the stand itself, as before.
    const YieldTableValues unthinned = Table({{25, 2.6, 0, 4779, 23.1}, {30, 3.3, 0, 3100, 28.2}});
    s = ScanTreatmentRows(unthinned, ByDbh(3), imperialByDbh);
    EXPECT_EQ(s.stemsText, " 3100");

    // By age the first row of the age is already the stand before the thinning.
    s = ScanTreatmentRows(thinned, ByAge(25), ThresholdsFor(ModelKind::Softwood, Units::Imperial, false));
    EXPECT_EQ(s.stemsText, " 4779");
    EXPECT_FALSE(s.commercialPossible);  // MDBH 5.0
}

// Every threshold at its end and one tenth beyond, in each model type and unit: the
// diameters and both ends of the height windows count as reached.
TEST(ScanTreatmentRows, ThresholdsIncludeTheirEnds) {
    struct Case {
        ModelKind model;
        Units unit;
        double mdbh;
        double th;
        bool commercial;
        bool precommercial;
    };
    const Case cases[] = {
        {ModelKind::Softwood, Units::Metric, 14.0, 2.0, true, true},
        {ModelKind::Softwood, Units::Metric, 13.9, 1.9, false, false},
        {ModelKind::Softwood, Units::Metric, 14.1, 9.0, true, true},
        {ModelKind::Softwood, Units::Metric, 14.1, 9.1, true, false},
        {ModelKind::Softwood, Units::Imperial, 5.5, 6.5, true, true},
        {ModelKind::Softwood, Units::Imperial, 5.4, 6.4, false, false},
        {ModelKind::Softwood, Units::Imperial, 5.6, 30.0, true, true},
        {ModelKind::Softwood, Units::Imperial, 5.6, 30.1, true, false},
        {ModelKind::Hardwood, Units::Metric, 14.0, 6.0, true, true},
        {ModelKind::Hardwood, Units::Metric, 13.9, 5.9, false, false},
        {ModelKind::Hardwood, Units::Metric, 14.1, 9.0, true, true},
        {ModelKind::Hardwood, Units::Metric, 14.1, 9.1, true, false},
        {ModelKind::Hardwood, Units::Imperial, 5.5, 20.0, true, true},
        {ModelKind::Hardwood, Units::Imperial, 5.4, 19.9, false, false},
        {ModelKind::Hardwood, Units::Imperial, 5.6, 30.0, true, true},
        {ModelKind::Hardwood, Units::Imperial, 5.6, 30.1, true, false},
    };
    for (const Case& c : cases) {
        const YieldTableValues table = Table({{20, 4, c.mdbh, 2000, c.th}});
        const TreatmentScan s =
            ScanTreatmentRows(table, ByAge(20), ThresholdsFor(c.model, c.unit, false));
        EXPECT_EQ(s.commercialPossible, c.commercial) << TextOf(c.model) << " " << TextOf(c.unit) << " " << c.mdbh;
        EXPECT_EQ(s.precommercialPossible, c.precommercial)
            << TextOf(c.model) << " " << TextOf(c.unit) << " " << c.th;
    }
}

// The treatment-1 row by age lies in the five years from its age on; by DBH it is the first
// row whose TDBH reaches it.
TEST(ScanTreatmentRows, Treatment1TimeWindows) {
    const YieldTableValues table = Table({{20, 5, 14, 4000, 5}, {25, 8.0, 15, 3000, 7}});
    struct Case {
        PreRunTiming timing;
        const char* stems;  // the row that decided, by its stems; null: none reached
    };
    const Case cases[] = {
        {ByAge(16), " 4000"}, {ByAge(15), nullptr}, {ByAge(21), " 3000"}, {ByAge(26), nullptr},
        {ByDbh(5), " 4000"},  {ByDbh(5.1), " 3000"}, {ByDbh(8), " 3000"}, {ByDbh(8.1), nullptr},
    };
    for (const Case& c : cases) {
        const TreatmentScan s = ScanTreatmentRows(table, c.timing, kSoftMetric);
        EXPECT_EQ(s.atTreatment1, c.stems != nullptr) << c.timing.t1Age << " " << c.timing.t1Dbh;
        EXPECT_EQ(s.stemsText.value_or("none"), c.stems ? c.stems : "none")
            << c.timing.t1Age << " " << c.timing.t1Dbh;
    }
}

TEST(ScanTreatmentRows, SoftwoodImperialHeightWindowStartsLowerWhenTimedByDbh) {
    const YieldTableValues table = Table({{15, 2.0, 0, 2000, 6.2}});
    EXPECT_TRUE(ScanTreatmentRows(table, ByDbh(2.0), ThresholdsFor(ModelKind::Softwood, Units::Imperial, true))
                    .precommercialPossible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(15), ThresholdsFor(ModelKind::Softwood, Units::Imperial, false))
                     .precommercialPossible);
}

TEST(ScanTreatmentRows, Treatment2NeedsFiveYearsAfterTreatment1AndAMerchantableStand) {
    const std::vector<StandRow> rows = {{20, 5, 0, 4000, 5},  {25, 7, 8, 3500, 7},
                                        {30, 9, 11, 3000, 9}, {35, 11, 13, 2800, 10},
                                        {40, 13, 14.5, 2500, 12}, {45, 15, 16, 2000, 13}};
    const YieldTableValues table = Table(rows);
    // Softwood: MDBH reaches 14 at 40, fifteen years after a treatment-2 age of 25.
    EXPECT_TRUE(ScanTreatmentRows(table, ByAge(20, 25), kSoftMetric).treatment2Possible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(20, 24), kSoftMetric).treatment2Possible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(20), kSoftMetric).treatment2Possible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(20, 50), kSoftMetric).treatment2Possible);
    // Timed by DBH any treatment-2 age from 4 is tested.
    EXPECT_TRUE(ScanTreatmentRows(table, ByDbh(5, 4), kSoftMetric).treatment2Possible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByDbh(5, 3), kSoftMetric).treatment2Possible);
    // Hardwood must reach it within the five years from the treatment-2 age.
    const TreatmentThresholds hard = ThresholdsFor(ModelKind::Hardwood, Units::Metric, false);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(25, 30), hard).treatment2Possible);
    EXPECT_TRUE(ScanTreatmentRows(table, ByAge(25, 36), hard).treatment2Possible);
    EXPECT_FALSE(ScanTreatmentRows(table, ByAge(25, 46), hard).treatment2Possible);
    // Nothing possible at treatment 1: treatment 2 is never tested.
    const YieldTableValues bare = Table({{20, 5, 0, 4000, 1}, {40, 13, 15, 2500, 12}});
    EXPECT_FALSE(ScanTreatmentRows(bare, ByAge(20, 40), kSoftMetric).treatment2Possible);
}

}  // namespace
}  // namespace kvr
