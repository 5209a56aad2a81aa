/*
 * Builds the run's title line and the breast-height label. The title names model type and species,
 * then either the Land Capability class with its site index or the entered site index, then the
 * units, with five blanks between parts. A class's site index is looked up by species: names in
 * the three hardwood site groups use that group's table, every other name the softwood table, and
 * a class without an entry reads 0.
 */
#include "run_title.h"

#include <array>

#include "hardwood_site_classes.h"
#include "number_text.h"
#include "softwood_site_classes.h"

namespace kvr {
namespace {

// The hardwood species of each site group, by the names the species list shows.
struct HardwoodGroupNames {
    // Groups with fewer species pad with empty strings, which the lookup skips.
    std::array<std::string_view, 5> species;
    HardwoodSiteGroup group;
};
constexpr std::array<HardwoodGroupNames, 3> kHardwoodGroups = {{
    {{"American Beech", "Red Oak", "White Ash", "Yellow Birch", "Sugar Maple"}, HardwoodSiteGroup::Tolerant},
    {{"Trembling Aspen", "Largetooth Aspen", "", "", ""}, HardwoodSiteGroup::Aspen},
    {{"White Birch", "Red Maple", "", "", ""}, HardwoodSiteGroup::BirchMaple},
}};

const char* const kFiveBlanks = "     ";

}  // namespace

double TitleSiteIndex(std::string_view speciesSummary, int landCap, bool metric) {
    for (const HardwoodGroupNames& row : kHardwoodGroups) {
        for (std::string_view name : row.species) {
            if (name.empty() || name != speciesSummary) continue;
            return HardwoodClassSiteIndex(row.group, landCap, metric).value_or(0);
        }
    }
    // Every other species takes the softwood classes.
    return SoftwoodClassSiteIndex(landCap, metric).value_or(0);
}

std::string RunTitle(const RunDefinition& d, std::string_view unitSystem,
                     std::string_view speciesSummary, bool metricOption) {
    std::string title = d.ModelType + ": " + d.SpeciesName + kFiveBlanks;
    if (d.UseLandCap) {
        // The metric option picks both the class table's units and the m or ft suffix.
        title += "Land Capability: " + std::to_string(d.LandCap) + "(SI=" +
                 GeneralForm(TitleSiteIndex(speciesSummary, d.LandCap, metricOption)) +
                 (metricOption ? "m" : "ft") + ")" + kFiveBlanks;
    } else {
        title += "Site Index: " + GeneralForm(d.SiteIndex) + kFiveBlanks;
    }
    title += "Unit: ";
    title += unitSystem;
    return title;
}

std::string YtbhLabelText(std::string_view ytbh) {
    return std::string(ytbh) + " Years from Stump to Breast Height";
}

}  // namespace kvr
