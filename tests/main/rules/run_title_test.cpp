/*
 * Tests the title shown over single-run results: the model type and species, then either the land
 * capability with a site index looked up for it or the site index itself, then the unit. Also
 * covers the lookup behind that site index and the years-to-breast-height label.
 */
#include "run_title.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

// The land capability is narrowed to int16_t; the test classes all fit.
RunDefinition OnClass(ModelKind modelType, const char* species, int landCap) {
    RunDefinition d;
    d.ModelType = modelType;
    d.SpeciesName = species;
    d.LandCap = static_cast<std::int16_t>(landCap);
    return d;
}

TEST(RunTitle, DescribesSpeciesSiteAndUnit) {
    struct Case {
        RunDefinition definition;
        Units unit;
        bool metricOption;
        const char* title;
    };
    // With a site index, the title shows the value itself: "60" for a whole number, "15.5" for a
    // fraction.
    RunDefinition redOak = OnClass(ModelKind::Hardwood, "Red Oak", 0);
    redOak.UseLandCap = false;
    redOak.UseSiteIndex = true;
    redOak.SiteIndex = 60;
    RunDefinition fractionalSite = OnClass(ModelKind::Softwood, "Balsam Fir", 0);
    fractionalSite.UseLandCap = false;
    fractionalSite.UseSiteIndex = true;
    fractionalSite.SiteIndex = 15.5;

    // A land capability class shows its looked-up index in brackets, in m or ft as the metric
    // option says. A lookup of 0 still appears, as "SI=0m" for White Birch class 5, and White Pine
    // class 0 shows 3.66.
    const Case cases[] = {
        {OnClass(ModelKind::Softwood, "Red Spruce", 6), Units::Metric, true,
         "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric"},
        {redOak, Units::Imperial, false,
         "Hardwood: Red Oak     Site Index: 60     Unit: Imperial"},
        {fractionalSite, Units::Metric, true,
         "Softwood: Balsam Fir     Site Index: 15.5     Unit: Metric"},
        {OnClass(ModelKind::Hardwood, "White Birch", 3), Units::Imperial, false,
         "Hardwood: White Birch     Land Capability: 3(SI=61.7ft)     Unit: Imperial"},
        {OnClass(ModelKind::Softwood, "Black Spruce", 13), Units::Metric, true,
         "Softwood: Black Spruce     Land Capability: 13(SI=28.06m)     Unit: Metric"},
        {OnClass(ModelKind::Hardwood, "White Birch", 4), Units::Metric, true,
         "Hardwood: White Birch     Land Capability: 4(SI=25.9m)     Unit: Metric"},
        {OnClass(ModelKind::Hardwood, "White Birch", 5), Units::Metric, true,
         "Hardwood: White Birch     Land Capability: 5(SI=0m)     Unit: Metric"},
        {OnClass(ModelKind::Softwood, "White Pine", 0), Units::Metric, true,
         "Softwood: White Pine     Land Capability: 0(SI=3.66m)     Unit: Metric"},
        {OnClass(ModelKind::Softwood, "White Pine", 4), Units::Metric, true,
         "Softwood: White Pine     Land Capability: 4(SI=13.6m)     Unit: Metric"},
    };
    for (const Case& c : cases) {
        // The species is passed apart from the definition; here it is the definition's own name.
        EXPECT_EQ(RunTitle(c.definition, c.unit, c.definition.SpeciesName, c.metricOption), c.title);
    }
}

TEST(TitleSiteIndex, LooksUpTheSpeciesGroupByItsExactNameAndTheUnitByTheOption) {
    struct Case {
        const char* species;
        int landCap;
        bool metric;
        double siteIndex;
    };
    // Only exact names pick a species group. "red oak" at class 6 gets the 17.06 that Red Spruce
    // class 6 gets, an empty name uses the softwood classes too, and a class beyond a group's
    // list, as E. Hemlock 14, gives 0.
    const Case cases[] = {
        {"Sugar Maple", 5, true, 28.3},     {"Sugar Maple", 5, false, 92.8},
        {"Yellow Birch", 1, false, 30.5},   {"Trembling Aspen", 5, true, 20.5},
        {"Largetooth Aspen", 2, false, 38.1}, {"Red Maple", 4, false, 85},
        {"Red Maple", 0, true, 0},          {"Red Oak", 6, true, 0},
        {"red oak", 6, true, 17.06},  // not the exact name: the softwood classes apply
        {"", 7, false, 61.19},              {"E. Hemlock", 14, true, 0},
    };
    for (const Case& c : cases) {
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so each value must come out
        // as this literal.
        EXPECT_DOUBLE_EQ(TitleSiteIndex(c.species, c.landCap, c.metric), c.siteIndex)
            << c.species << " class " << c.landCap;
    }
}

TEST(YtbhLabelText, AddsTheSentenceToTheYears) {
    EXPECT_EQ(YtbhLabelText("8"), "8 Years from Stump to Breast Height");
}

}  // namespace
}  // namespace kvr
