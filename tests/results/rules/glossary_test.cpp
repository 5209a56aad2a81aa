#include "glossary.h"

#include <gtest/gtest.h>

#include "test_data.h"

namespace kvr {
namespace {

using test::TestData;

// Every list item, then its title and definition, for one unit system.
std::string Dump(const char* unitSystem) {
    std::string dump = std::string("[") + unitSystem + "]\n";
    std::vector<std::string> items = VariableDefinitionItems();
    for (const std::string& site : SiteDefinitionItems()) items.push_back(site);
    for (const std::string& item : items) {
        Definition d = DefinitionOf(GlossaryItemKey(item), unitSystem);
        dump += item + "\n" + d.title + "\n" + d.text + "\n";
    }
    return dump;
}

// The whole glossary, item by item, in both wordings: keys, descriptions, titles and texts
// exactly as the program shows them (typos and double blanks included).
TEST(Glossary, MatchesTheGoldenDumpInBothUnitSystems) {
    EXPECT_EQ(Dump("Metric") + Dump("Imperial"), TestData("glossary.txt"));
}

TEST(Glossary, ListsTheColumnKeysAndTheSiteTermsInOrder) {
    std::vector<std::string> items = VariableDefinitionItems();
    ASSERT_EQ(items.size(), 25u);
    EXPECT_EQ(items[0], "SAGE\t- (Stump Age)");
    EXPECT_EQ(items[24], "CSMAI\t- (Cumulative Sawlog Mean Annual Increment)");
    EXPECT_EQ(SiteDefinitionItems(), (std::vector<std::string>{"Land Capability", "Site Index"}));
    EXPECT_EQ(GlossaryItemKey("TF\t- (Total Frequency)"), "TF");
    EXPECT_EQ(GlossaryItemKey("Site Index"), "Site Index");
}

TEST(Glossary, ChoosesTheWordingByTheUnitSystem) {
    EXPECT_EQ(DefinitionOf("MDBH", "Metric").title, "Merchantable Diameter (MDBH):");
    EXPECT_NE(DefinitionOf("MDBH", "Metric").text.find("9 cm"), std::string::npos);
    EXPECT_NE(DefinitionOf("MDBH", "Imperial").text.find("3.5\" DBHob"), std::string::npos);
    EXPECT_EQ(DefinitionOf("CTMAI", "Metric").title, "Cumulative Total MAI (CTMAI):");
    EXPECT_EQ(DefinitionOf("CTMAI", "Imperial").title, "Cumulative Total Mean Annual Increment (CTMAI):");
    // Only the exact text "Metric" is metric.
    EXPECT_EQ(DefinitionOf("CTMAI", "metric").title, DefinitionOf("CTMAI", "Imperial").title);
    EXPECT_EQ(DefinitionOf("CTMAI", "").title, DefinitionOf("CTMAI", "Imperial").title);
    EXPECT_EQ(DefinitionOf("Land Capability", "Metric").text,
              DefinitionOf("Land Capability", "Imperial").text);
}

TEST(Glossary, AnUnknownKeyHasNoDefinition) {
    for (const char* key : {"sage", "Nothing", ""}) {
        Definition d = DefinitionOf(key, "Metric");
        EXPECT_EQ(d.title, "<undefined term>") << key;
        EXPECT_EQ(d.text, "No definition exists for this item.") << key;
    }
}

}  // namespace
}  // namespace kvr
