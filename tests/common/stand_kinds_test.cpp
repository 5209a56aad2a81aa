#include "stand_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace kvr {
namespace {

// The texts are those the run file and the captions hold; reading them back is exact, with
// case, so a hand-edited "metric" is no unit system at all rather than a guess.
TEST(StandKinds, ModelTypeTextsAreExactBothWays) {
    for (const ModelKind kind : {ModelKind::Softwood, ModelKind::Hardwood}) {
        EXPECT_EQ(ModelKindOf(TextOf(kind)), kind) << TextOf(kind);
    }
    EXPECT_EQ(TextOf(ModelKind::Softwood), "Softwood");
    EXPECT_EQ(TextOf(ModelKind::Hardwood), "Hardwood");
    EXPECT_EQ(TextOf(std::optional<ModelKind>()), "") << "none chosen yet";
    for (const char* text : {"softwood", "HARDWOOD", "Softwood ", "S", "", "Mixedwood"}) {
        EXPECT_FALSE(ModelKindOf(text).has_value()) << '"' << text << '"';
    }
}

TEST(StandKinds, UnitSystemTextsAreExactBothWays) {
    for (const Units units : {Units::Metric, Units::Imperial}) {
        EXPECT_EQ(UnitsOf(TextOf(units)), units) << TextOf(units);
    }
    EXPECT_EQ(TextOf(Units::Metric), "Metric");
    EXPECT_EQ(TextOf(Units::Imperial), "Imperial");
    EXPECT_EQ(TextOf(std::optional<Units>()), "") << "none chosen yet";
    for (const char* text : {"metric", "IMPERIAL", "Metric ", " Imperial", "", "Metres"}) {
        EXPECT_FALSE(UnitsOf(text).has_value()) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace kvr
