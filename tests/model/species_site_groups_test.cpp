#include "hardwood_species.h"
#include "run_definition.h"
#include "species_sites.h"

#include <gtest/gtest.h>

#include <string>

namespace kvr {
namespace {

// The main window offers classes and titles a hardwood stand by the site group of the species
// table in common; the hardwood model grows it by its own species row, in the group that table
// names. A species added to one and not the other would be offered and not grown, or grown
// without site rules.
TEST(SpeciesSiteGroups, EveryHardwoodSpeciesOfTheListGrowsInTheGroupItsSiteRulesName) {
    for (const SpeciesEntry& entry : SpeciesOf(ModelKind::Hardwood)) {
        const std::string code(entry.code);
        const SpeciesSite* site = FindHardwoodSite(entry.code);
        const HardwoodSpecies* species = FindHardwoodSpecies(entry.code);
        ASSERT_NE(site, nullptr) << code;
        ASSERT_NE(species, nullptr) << code;
        ASSERT_TRUE(site->hardwoodGroup.has_value()) << code;
        EXPECT_EQ(*site->hardwoodGroup, SiteGroupOf(*species)) << code;
        EXPECT_EQ(FindHardwoodSiteByName(entry.name), site) << code;
    }
    for (const SpeciesEntry& entry : SpeciesOf(ModelKind::Softwood)) {
        EXPECT_EQ(FindHardwoodSite(entry.code), nullptr) << std::string(entry.code);
        EXPECT_EQ(FindHardwoodSiteByName(entry.name), nullptr) << std::string(entry.code);
    }
}

// Every class offered has a site index, so no class in the list titles a stand "SI=0".
TEST(SpeciesSiteGroups, EveryOfferedHardwoodClassHasASiteIndex) {
    for (const SpeciesEntry& entry : SpeciesOf(ModelKind::Hardwood)) {
        const SpeciesSite& site = *FindHardwoodSite(entry.code);
        for (int siteClass = 1; siteClass <= site.landCapClasses; ++siteClass) {
            EXPECT_TRUE(HardwoodClassSiteIndex(*site.hardwoodGroup, siteClass, true).has_value())
                << std::string(entry.code) << " class " << siteClass;
        }
    }
}

}  // namespace
}  // namespace kvr
