/*
 * Checks the views that rebuild each step's summary from the current options and the collected
 * RunDefinition. They cover which step 1 options changed since collection, the captions, the
 * plantation density, the land-capability classes, the rotation summaries and how treatment 1 is
 * timed. Collected builds a definition holding only a wood type, and Options builds inputs with
 * one wood and one unit option set. Each case builds its own inputs and definition.
 */
#include "step_refresh.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

// Only ModelType is set, because these views compare the options against the collected wood type;
// std::nullopt models a reset.
RunDefinition Collected(std::optional<ModelKind> modelType) {
    RunDefinition def;
    def.ModelType = modelType;
    return def;
}

// Each pair of flags is set opposite, so a case that needs both or neither on must change one
// afterwards, as the frame-title check does.
StepInputs Options(bool softwood, bool metric) {
    StepInputs in;
    in.softwood = softwood;
    in.hardwood = !softwood;
    in.metric = metric;
    in.imperial = !metric;
    return in;
}

// A change of step 1 counts only against what was collected: a definition that holds no
// model type or unit system yet (a reset) changes nothing, whatever the options say.
TEST(StepRefresh, Step1ChangesAreJudgedAgainstTheCollectedDefinition) {
    struct Case {
        const char* name;
        std::optional<ModelKind> collectedType;
        std::optional<Units> collectedUnits;
        bool softwood, metric;
        bool typeChanged, unitsChanged;
    };
    const Case cases[] = {
        {"nothing collected yet", std::nullopt, std::nullopt, false, false, false, false},
        {"same options", ModelKind::Softwood, Units::Metric, true, true, false, false},
        {"to hardwood", ModelKind::Softwood, Units::Metric, false, true, true, false},
        {"to softwood", ModelKind::Hardwood, Units::Metric, true, true, true, false},
        {"to imperial", ModelKind::Softwood, Units::Metric, true, false, false, true},
        {"to metric and softwood", ModelKind::Hardwood, Units::Imperial, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Step1View view = ViewOfStep1(Options(c.softwood, c.metric), Collected(c.collectedType), c.collectedUnits);
        EXPECT_EQ(view.typeChanged, c.typeChanged);
        EXPECT_EQ(view.unitsChanged, c.unitsChanged);
    }

    // The captions come from the options, not from the collected type: the definition holds
    // Softwood but the view shows Hardwood.
    const Step1View hardwood = ViewOfStep1(Options(false, false), Collected(ModelKind::Softwood), Units::Metric);
    EXPECT_EQ(hardwood.typeCaption, "Hardwood");
    EXPECT_EQ(hardwood.frameTitle, "Quelmora Models: Hardwood");
    EXPECT_EQ(hardwood.unitCaption, "Imperial");
    StepInputs neither = Options(true, true);
    neither.softwood = false;
    EXPECT_EQ(ViewOfStep1(neither, Collected(ModelKind::Softwood), Units::Metric).frameTitle, "") << "the title stays as it is";
}

// Natural regeneration shows no spacings even when the boxes still hold text (they are
// emptied after); the density is shown only for a softwood plantation with both spacings.
TEST(StepRefresh, Step2SummariesAndTheDensityOfAPlantation) {
    StepInputs in = Options(true, true);
    in.natural = true;
    in.spacingX = "2";
    in.spacingY = "2";
    const Step2View natural = ViewOfStep2(in);
    EXPECT_TRUE(natural.natural);
    // Each caption is "Yes" or "No", so joining the two checks both at once. The view blanks the
    // spacings of a natural stand although the boxes still hold "2".
    EXPECT_EQ(natural.naturalCaption + natural.plantationCaption, "YesNo");
    EXPECT_EQ(natural.spacingX + natural.spacingY, "");

    in.natural = false;
    in.plantation = true;
    const Step2View plantation = ViewOfStep2(in);
    EXPECT_EQ(plantation.naturalCaption + plantation.plantationCaption, "NoYes");
    EXPECT_EQ(plantation.spacingX + "x" + plantation.spacingY, "2x2");

    struct Case {
        const char* name;
        ModelKind type;
        Units units;
        bool plantation;
        std::string x, y, point, density;
    };
    // A density shows only for a softwood plantation with both spacings. It is formatted with the
    // given decimal point, so 10 ft by 10 ft with "," gives "435,68", while natural, hardwood and
    // a missing spacing give an empty summary.
    const Case cases[] = {
        {"metric", ModelKind::Softwood, Units::Metric, true, "2", "2", ".", "2500"},
        {"imperial, comma", ModelKind::Softwood, Units::Imperial, true, "10", "10", ",", "435,68"},
        {"natural", ModelKind::Softwood, Units::Metric, false, "2", "2", ".", ""},
        {"hardwood", ModelKind::Hardwood, Units::Metric, true, "2", "2", ".", ""},
        {"no second spacing", ModelKind::Softwood, Units::Metric, true, "2", "", ".", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepInputs stand = Options(c.type == ModelKind::Softwood, c.units == Units::Metric);
        stand.plantation = c.plantation;
        stand.natural = !c.plantation;
        stand.spacingX = c.x;
        stand.spacingY = c.y;
        EXPECT_EQ(DensitySummary(stand, Collected(c.type), c.units, c.point), c.density);
    }
}

// landCapEntries is set only when the class list has to be refilled. For Red Oak it holds the four
// entries LandCapEntries(4) builds; advanced mode and a softwood stand leave it unset.
TEST(StepRefresh, Step3RefillsTheClassesOfAHardwoodSpeciesOutsideAdvancedMode) {
    StepInputs in = Options(false, true);
    in.selectedSpecies = "Red Oak";
    const Step3View hardwood = ViewOfStep3(in, false);
    EXPECT_EQ(hardwood.species, "Red Oak");
    ASSERT_TRUE(hardwood.landCapEntries);
    EXPECT_EQ(*hardwood.landCapEntries, std::vector<std::string>({" 1", " 2", " 3", " 4"}));
    EXPECT_FALSE(ViewOfStep3(in, true).landCapEntries) << "advanced mode keeps every class";
    in = Options(true, true);
    in.selectedSpecies = "Black Spruce";
    EXPECT_FALSE(ViewOfStep3(in, false).landCapEntries) << "softwood keeps its 13 classes";
}

// Only the way chosen shows in the summary, whatever the other box still holds.
TEST(StepRefresh, Steps4And6ShowOnlyTheWayChosen) {
    // Step 4 shows the class when land capability is chosen and the site index otherwise, blanking
    // the other summary; the class keeps its leading space.
    StepInputs in = Options(true, true);
    in.selectedClass = " 5";
    in.site = "12";
    in.landCap = true;
    Step4View step4 = ViewOfStep4(in);
    EXPECT_TRUE(step4.byLandCap);
    EXPECT_EQ(step4.landSummary + "|" + step4.siteSummary, " 5|");
    in.landCap = false;
    in.siteIndex = true;
    step4 = ViewOfStep4(in);
    EXPECT_FALSE(step4.byLandCap);
    EXPECT_EQ(step4.landSummary + "|" + step4.siteSummary, "|12");

    // dbhOffered is on for softwood and off for hardwood. A hardwood stand with the DBH option on
    // is shown by age with the age summary, the same way GetStep6 collects it.
    struct Case {
        const char* name;
        bool softwood, byAge;
        bool dbhOffered, viewByAge;
        std::string summaries;
    };
    const Case cases[] = {
        {"softwood by age", true, true, true, true, "60|"},
        {"softwood by DBH", true, false, true, false, "|25"},
        {"hardwood by DBH option", false, false, false, true, "60|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepInputs stand = Options(c.softwood, true);
        stand.byRotAge = c.byAge;
        stand.byRotDBH = !c.byAge;
        stand.rotAge = "60";
        stand.rotDBH = "25";
        const Step6View view = ViewOfStep6(stand);
        EXPECT_EQ(view.dbhOffered, c.dbhOffered);
        EXPECT_EQ(view.byAge, c.viewByAge);
        EXPECT_EQ(view.ageSummary + "|" + view.dbhSummary, c.summaries);
    }
}

TEST(StepRefresh, Step7HardwoodTreatmentsAreTimedByAgeOnly) {
    // forceByAge is on unless softwood was collected, so a hardwood stand or a reset times
    // treatment 1 by age whatever its options. For softwood the timing follows t1ByAge or t1ByDbh
    // and stays AsItIs when neither is on.
    struct Case {
        const char* name;
        std::optional<ModelKind> collectedType;
        bool byAge, byDbh;
        bool forceByAge;
        Treatment1Timing timing;
    };
    const Case cases[] = {
        {"softwood by age", ModelKind::Softwood, true, false, false, Treatment1Timing::ByAge},
        {"softwood by DBH", ModelKind::Softwood, false, true, false, Treatment1Timing::ByDbh},
        {"softwood, neither", ModelKind::Softwood, false, false, false, Treatment1Timing::AsItIs},
        {"hardwood by DBH", ModelKind::Hardwood, false, true, true, Treatment1Timing::ByAge},
        {"nothing collected", std::nullopt, false, false, true, Treatment1Timing::ByAge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepInputs in;
        in.t1ByAge = c.byAge;
        in.t1ByDbh = c.byDbh;
        const Step7View view = ViewOfStep7(in, Collected(c.collectedType));
        EXPECT_EQ(view.forceByAge, c.forceByAge);
        EXPECT_EQ(view.timing, c.timing);
    }
}

}  // namespace
}  // namespace kvr
