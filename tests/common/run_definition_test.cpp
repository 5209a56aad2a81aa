/*
 * Checks the species tables of each model type, the two-way lookup between species names and
 * codes, and the values a new run definition starts with.
 */
#include "run_definition.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(SpeciesLookup, FindsCodeOfNameAndNameOfCodeWithinOneModelType) {
    auto softwood = SpeciesOf(ModelKind::Softwood);
    auto hardwood = SpeciesOf(ModelKind::Hardwood);
    ASSERT_EQ(softwood.size(), 8u);
    ASSERT_EQ(hardwood.size(), 9u);
    // With no model type chosen the table is empty, so any lookup on it can only find nothing.
    EXPECT_TRUE(SpeciesOf(std::nullopt).empty());

    struct Case { std::span<const SpeciesEntry> table; const char* argument; const char* result; };
    // A name gives its code and a code gives its name, regardless of case. An empty result means
    // no match: a leading blank is not trimmed, and a code is found only in its own model's table.
    const Case cases[] = {
        {softwood, "Red Spruce", "RS"}, {softwood, "rs", "Red Spruce"}, {softwood, "E. Hemlock", "EH"},
        {softwood, "RED PINE", "RP"}, {softwood, " Red Pine", ""}, {softwood, "RO", ""},
        {hardwood, "White Ash", "WA"}, {hardwood, "la", "Largetooth Aspen"}, {hardwood, "WS", ""},
        {softwood, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SpeciesLookup(c.table, c.argument), c.result) << c.argument;
}

TEST(RunDefinition, StartsInTheResetState) {
    RunDefinition d;
    // A fresh definition is natural, by land capability and timed by rotation age, with each
    // opposite choice off.
    EXPECT_TRUE(d.IsNatural && d.UseLandCap && d.ByRotAge);
    EXPECT_FALSE(d.IsPlantation || d.UseSiteIndex || d.ByRotDBH);
    EXPECT_TRUE(!d.ModelType.has_value() && d.SpeciesName.empty());
    EXPECT_EQ(d.RotAge, 0);
}

}  // namespace
}  // namespace kvr
