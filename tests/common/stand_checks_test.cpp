// Step 7 of the one judgement of a stand, on the thinnings that a pre-run found possible: what
// the main window's boxes cannot hold but a batch sequence can (a value for a kind of thinning
// that its time does not allow, both kinds at once, a hardwood or second treatment timed by
// DBH), and the pre-run's times and choices read from a stand.
#include "stand_checks.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

// A metric natural Red Spruce stand run to 70 years.
StandValues RedSpruce() {
    StandValues s;
    s.model = ModelKind::Softwood;
    s.metric = true;
    s.speciesName = "Red Spruce";
    s.landCapClass = 6;
    s.stocking = 80;
    s.rotationAge = 70;
    return s;
}

const TreatmentChoices kNothing{};
const TreatmentChoices kCommercial{true, false, false, 0};
const TreatmentChoices kSpacingOnly{false, true, false, 2000};
const TreatmentChoices kBoth{true, true, false, 2000};

TEST(TreatmentProblem, JudgesTheValuesOfClosedBoxesAsTheStepsWouldSeeThem) {
    const std::string both(kTreatment1BothKindsText);
    const std::string needsKind(kTreatment1NeedsKindText);
    const std::string noKind(kTreatment1NoKindText);
    struct Case {
        const char* what;
        double age1, reduction, spacing;
        TreatmentChoices choices;
        std::string message;
    };
    const Case cases[] = {
        {"a reduction where it is possible", 45, 30, 0, kCommercial, ""},
        {"a spacing where it is possible", 25, 0, 2.5, kSpacingOnly, ""},
        {"both where only a reduction is possible", 45, 30, 2.0, kCommercial, both},
        {"both where only a spacing is possible", 25, 30, 2.0, kSpacingOnly, both},
        {"both where both are possible", 25, 30, 2.0, kBoth, both},
        {"a reduction where only a spacing is possible: its box is empty", 25, 30, 0, kSpacingOnly, needsKind},
        {"a spacing where only a reduction is possible: its box is empty", 45, 0, 2.0, kCommercial, needsKind},
        {"a reduction at a time that allows neither", 35, 30, 0, kNothing, noKind},
        {"a reduction and a spacing without a time, which nothing uses", 0, 30, 2.0, kNothing, ""},
        {"a spacing that leaves more stems than the 2000 there are", 25, 0, 2.2, kSpacingOnly,
         "Enter Spacing Greater Than  2.24"},
    };
    for (const Case& c : cases) {
        StandValues s = RedSpruce();
        s.t1Age = GivenUnlessZero(c.age1);
        s.t1Reduction = GivenUnlessZero(c.reduction);
        s.t1Spacing = GivenUnlessZero(c.spacing);
        const std::optional<StandProblem> problem = TreatmentProblem(s, c.choices);
        EXPECT_EQ(problem ? problem->message : "", c.message) << c.what;
        EXPECT_EQ(problem ? problem->step : 7, 7) << c.what;
        EXPECT_EQ(JudgeStand(s, c.choices).has_value(), !c.message.empty()) << c.what;
    }
}

TEST(TreatmentProblem, TimesByDbhWhatOnlyABatchSequenceTimesByDbh) {
    // A hardwood treatment 1 at a DBH beyond the rotation DBH: timed as a softwood one when
    // the sequence gives it; the steps, which time hardwood by age only, see no time at all.
    StandValues hardwood = RedSpruce();
    hardwood.model = ModelKind::Hardwood;
    hardwood.speciesName = "Sugar Maple";
    hardwood.rotationAge = 0;
    hardwood.rotationDBH = 30;
    hardwood.t1DBH = GivenUnlessZero(35);
    hardwood.t1Reduction = GivenUnlessZero(30);
    hardwood.hardwoodByDbh = true;
    EXPECT_EQ(TreatmentProblem(hardwood, kCommercial)->message, kTreatment1BeyondRotationText);
    hardwood.hardwoodByDbh = false;
    EXPECT_FALSE(TreatmentProblem(hardwood, kCommercial));

    // A second treatment by DBH follows the first and the rotation DBH; no pre-run judges it.
    StandValues second = RedSpruce();
    second.rotationAge = 0;
    second.rotationDBH = 40;
    second.t1DBH = GivenUnlessZero(20);
    second.t1Reduction = GivenUnlessZero(30);
    second.t2DBH = GivenUnlessZero(30);
    second.t2Reduction = GivenUnlessZero(25);
    EXPECT_FALSE(TreatmentProblem(second, kCommercial));
    second.t2DBH = GivenUnlessZero(45);
    EXPECT_EQ(TreatmentProblem(second, kCommercial)->message, kTreatment2DbhBeyondRotationText);
    second.t2DBH = GivenUnlessZero(30);
    second.t2Reduction = GivenUnlessZero(70);
    EXPECT_EQ(TreatmentProblem(second, kCommercial)->message,
              "Basal Area Reduction for treatment #2 must be in the range of 10 to 60 percent.");
}

TEST(PreRunTimingOf, ReadsTheTimesAsThePreRunReadsTheBoxes) {
    StandValues s = RedSpruce();
    s.t1Age = GivenUnlessZero(25.9);
    s.t2Age = GivenUnlessZero(40.5);
    PreRunTiming t = PreRunTimingOf(s);
    EXPECT_EQ(t.t1Age, 25);  // whole years, rounded down
    EXPECT_EQ(t.t1Dbh, -1);
    EXPECT_EQ(t.t2Age, 40);
    s.t1Age = {};
    s.t1DBH = GivenUnlessZero(12.5);
    s.t2Age = {};
    t = PreRunTimingOf(s);
    EXPECT_EQ(t.t1Age, -1);
    EXPECT_EQ(t.t1Dbh, 12.5);
    EXPECT_EQ(t.t2Age, -1);
    EXPECT_FALSE(HasUsableTreatment1Time(PreRunTimingOf(RedSpruce())));  // no time: no model run
}

TEST(ChoicesOfScan, APlantationIsNeverSpacedAndTheStemsComeFromTheScan) {
    TreatmentScan scan;
    scan.commercialPossible = true;
    scan.precommercialPossible = true;
    scan.treatment2Possible = true;
    scan.stemsText = " 1234.5";
    const TreatmentChoices natural = ChoicesOfScan(scan, false);
    EXPECT_TRUE(natural.commercial && natural.precommercial && natural.treatment2);
    EXPECT_EQ(natural.stems, 1234.5);
    const TreatmentChoices plantation = ChoicesOfScan(scan, true);
    EXPECT_TRUE(plantation.commercial);
    EXPECT_FALSE(plantation.precommercial);
}

}  // namespace
}  // namespace kvr
