/*
 * Checks the glossary that the definitions window shows: the 25 column-key items and the two site
 * terms in order, the key each display item maps to, and the title and text looked up for a key in
 * each unit system. The whole of it, both unit systems, is compared with a golden dump.
 */
#include "glossary.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace kvr {
namespace {

using test::TestData;

// Every list item, then its title and definition, for one unit system.
std::string Dump(Units unitSystem) {
    // Each block opens with its unit system's name in brackets, so the metric and imperial halves
    // of the golden file stay apart.
    std::string dump = "[" + std::string(TextOf(unitSystem)) + "]\n";
    std::vector<std::string> items = VariableDefinitionItems();
    // The site terms follow the 25 column keys, in list order.
    for (const std::string& site : SiteDefinitionItems()) items.push_back(site);
    for (const std::string& item : items) {
        // The lookup goes through the item's key, not its display text.
        Definition d = DefinitionOf(GlossaryItemKey(item), unitSystem);
        dump += item + "\n" + d.title + "\n" + d.text + "\n";
    }
    return dump;
}

// The whole glossary, item by item, in both wordings: keys, descriptions, titles and texts
// exactly as the program shows them (typos and double blanks included).
TEST(Glossary, MatchesTheGoldenDumpInBothUnitSystems) {
    EXPECT_EQ(Dump(Units::Metric) + Dump(Units::Imperial), TestData("glossary.txt"));
}

TEST(Glossary, ListsTheColumnKeysAndTheSiteTermsInOrder) {
    std::vector<std::string> items = VariableDefinitionItems();
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[0], "SAGE\t- (Stump Age)");
    EXPECT_EQ(items[24], "CSMAI\t- (Cumulative Sawlog Mean Annual Increment)");
    EXPECT_EQ(SiteDefinitionItems(), (std::vector<std::string>{"Land Capability", "Site Index"}));
    // The key is the text before the tab; an item with no tab is its own key.
    EXPECT_EQ(GlossaryItemKey("TF\t- (Total Frequency)"), "TF");
    EXPECT_EQ(GlossaryItemKey("Site Index"), "Site Index");
}

TEST(Glossary, ChoosesTheWordingByTheUnitSystem) {
    EXPECT_EQ(DefinitionOf("MDBH", Units::Metric).title, "Merchantable Diameter (MDBH):");
    EXPECT_NE(DefinitionOf("MDBH", Units::Metric).text.find("9 cm"), std::string::npos);
    EXPECT_NE(DefinitionOf("MDBH", Units::Imperial).text.find("3.5\" DBHob"), std::string::npos);
    EXPECT_EQ(DefinitionOf("CTMAI", Units::Metric).title, "Cumulative Total MAI (CTMAI):");
    EXPECT_EQ(DefinitionOf("CTMAI", Units::Imperial).title, "Cumulative Total Mean Annual Increment (CTMAI):");
    // Land Capability reads the same in both unit systems.
    EXPECT_EQ(DefinitionOf("Land Capability", Units::Metric).text,
              DefinitionOf("Land Capability", Units::Imperial).text);
}

TEST(Glossary, AnUnknownKeyHasNoDefinition) {
    // Keys match only exactly: lower-case "sage" is unknown, as is the empty key.
    for (const char* key : {"sage", "Nothing", ""}) {
        Definition d = DefinitionOf(key, Units::Metric);
        EXPECT_EQ(d.title, "<undefined term>") << key;
        EXPECT_EQ(d.text, "No definition exists for this item.") << key;
    }
}

}  // namespace
}  // namespace kvr
