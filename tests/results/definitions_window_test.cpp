/*
 * Tests of the definitions help window. Each test fills a window of its own with the variable or
 * site terms, selects a term by the text before its first tab, and reads the title and definition
 * shown. Units come from a function set on the main window link, which TearDown resets. The text
 * is worded in those units when the term is selected.
 */
#include "definitions_window.h"

#include <gtest/gtest.h>

#include "main_window_link.h"

namespace kvr {
namespace {

class DefinitionsWindowTest : public ::testing::Test {
protected:
    // An empty link, so units set by one test do not reach the next.
    void TearDown() override { TheMainWindowLink() = {}; }
    void UseUnits(Units units) {
        TheMainWindowLink().unitSystem = [units] { return units; };
    }
    void Select(const QString& key) {
        // Matches the part before the first tab: "SAGE\t- (Stump Age)" gives SAGE, and site items
        // without a tab match whole. If two items matched, the last would stay selected.
        for (int i = 0; i < window.definition_list->count(); ++i)
            if (window.definition_list->itemText(i).section('\t', 0, 0) == key)
                window.definition_list->setListIndex(i);
    }
    Help_defin window;
};

TEST_F(DefinitionsWindowTest, SelectingATermShowsItInTheCurrentUnits) {
    LoadVariableDefinitions(window);
    EXPECT_EQ(window.windowTitle(), "Help - Definitions");
    EXPECT_EQ(window.definTitle->text(), "");
    UseUnits(Units::Metric);
    Select("MDBH");
    EXPECT_EQ(window.definTitle->text(), "Merchantable Diameter (MDBH):");
    EXPECT_TRUE(window.definition->text().contains("9 cm DBHob"));

    UseUnits(Units::Imperial);
    EXPECT_TRUE(window.definition->text().contains("9 cm DBHob")) << "reworded only when selected again";
    Select("CTMAI");
    EXPECT_EQ(window.definTitle->text(), "Cumulative Total Mean Annual Increment (CTMAI):");
    Select("MDBH");
    EXPECT_TRUE(window.definition->text().contains("3.5\" DBHob"));
}

TEST_F(DefinitionsWindowTest, EachFillEmptiesTheListAndKeepsTheShownTerm) {
    LoadVariableDefinitions(window);
    // Filled twice, yet 25 items and not 50: each fill empties the list first.
    LoadVariableDefinitions(window);
    ASSERT_EQ(window.definition_list->count(), 25);
    EXPECT_EQ(window.definition_list->itemText(0), "SAGE\t- (Stump Age)");
    Select("TVOL");
    const QString title = window.definTitle->text();

    LoadSiteDefinitions(window);
    ASSERT_EQ(window.definition_list->count(), 2);
    EXPECT_EQ(window.definition_list->itemText(0), "Land Capability");
    EXPECT_EQ(window.definition_list->itemText(1), "Site Index");
    // The site fill keeps the title of the last term shown.
    EXPECT_EQ(window.definTitle->text(), title);
    EXPECT_EQ(window.defin2->text(), "Definition:");

    UseUnits(Units::Imperial);
    Select("Site Index");
    EXPECT_EQ(window.definTitle->text(), "Site Index (50) Breast Height Age:");
    EXPECT_TRUE(window.definition->text().contains("(4.5 ft above ground level)"));
    Select("Land Capability");
    EXPECT_EQ(window.definTitle->text(), "Land Capability (LC):");
}

TEST_F(DefinitionsWindowTest, TheProgramsWindowIsOneInstanceThatItsCloseBoxHides) {
    ShowSiteDefinitions();
    Help_defin& shown = DefinitionsWindow();
    EXPECT_TRUE(shown.isVisible());
    EXPECT_EQ(shown.definition_list->count(), 2);
    // close() returns true but only hides, and the next show reuses the same window, refilled with
    // the 25 column terms.
    EXPECT_TRUE(shown.close());
    EXPECT_FALSE(shown.isVisible());
    ShowColumnDefinitions();
    EXPECT_EQ(&DefinitionsWindow(), &shown);
    EXPECT_EQ(shown.definition_list->count(), 25);
    // Hidden so the program's single window is not left visible for later tests.
    shown.hide();
}

}  // namespace
}  // namespace kvr
