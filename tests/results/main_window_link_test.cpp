#include "main_window_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kvr {
namespace {

MainWindowLink Reporting(Units units) {
    MainWindowLink link;
    link.unitSystem = [units] { return units; };
    return link;
}

class MainWindowLinkTest : public ::testing::Test {
protected:
    void TearDown() override { TheMainWindowLink() = {}; }
};

// Two main windows may overlap (a test's window beside the program's); whichever goes first,
// the link then reaches only the one still there, and the defaults once both are gone.
TEST_F(MainWindowLinkTest, AScopeThatEndsLeavesNoCallbackOfItsOwn) {
    for (const bool firstEndsFirst : {true, false}) {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        auto first = std::make_unique<MainWindowLinkScope>(Reporting(Units::Imperial));
        EXPECT_EQ(CurrentUnitSystem(), Units::Imperial);
        auto second = std::make_unique<MainWindowLinkScope>(Reporting(Units::Metric));
        EXPECT_EQ(CurrentUnitSystem(), Units::Metric);

        (firstEndsFirst ? first : second).reset();
        ASSERT_TRUE(TheMainWindowLink().unitSystem) << "the window still there answers, not the default";
        EXPECT_EQ(CurrentUnitSystem(), firstEndsFirst ? Units::Metric : Units::Imperial);

        (firstEndsFirst ? second : first).reset();
        EXPECT_EQ(CurrentUnitSystem(), Units::Metric) << "the default, with no window left";
        EXPECT_FALSE(TheMainWindowLink().unitSystem);
    }
}

}  // namespace
}  // namespace kvr
