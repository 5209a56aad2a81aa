#include "run_title.h"

#include <array>

#include "hardwood_site_classes.h"
#include "number_text.h"

namespace kvr {
namespace {

// The hardwood species of each site group, by the names the species list shows.
struct HardwoodGroupNames {
    std::array<std::string_view, 5> species;
    HardwoodSiteGroup group;
};
constexpr std::array<HardwoodGroupNames, 3> kHardwoodGroups = {{
    {{"American Beech", "Red Oak", "White Ash", "Yellow Birch", "Sugar Maple"}, HardwoodSiteGroup::Tolerant},
    {{"Trembling Aspen", "Largetooth Aspen", "", "", ""}, HardwoodSiteGroup::Aspen},
    {{"White Birch", "Red Maple", "", "", ""}, HardwoodSiteGroup::BirchMaple},
}};

// Classes 0 to 13 of every other species.
constexpr std::array<double, 14> kSoftwoodMetres = {
    3.66, 8.29, 10.14, 11.85, 13.6, 15.38, 17.06, 18.65, 20.41, 22.04, 23.57, 25.16, 26.64, 28.06};
constexpr std::array<double, 14> kSoftwoodFeet = {
    12, 27.19, 33.28, 38.98, 44.61, 50.45, 55.97, 61.19, 66.95, 72.3, 77.34, 82.53, 87.4, 92.06};

const char* const kFiveBlanks = "     ";

}  // namespace

double TitleSiteIndex(std::string_view speciesSummary, int landCap, bool metric) {
    for (const HardwoodGroupNames& row : kHardwoodGroups) {
        for (std::string_view name : row.species) {
            if (name.empty() || name != speciesSummary) continue;
            return HardwoodClassSiteIndex(row.group, landCap, metric).value_or(0);
        }
    }
    if (landCap < 0 || landCap >= static_cast<int>(kSoftwoodMetres.size())) return 0;
    const auto& values = metric ? kSoftwoodMetres : kSoftwoodFeet;
    return values[static_cast<std::size_t>(landCap)];
}

std::string RunTitle(const RunDefinition& d, std::string_view unitSystem,
                     std::string_view speciesSummary, bool metricOption) {
    std::string title = d.ModelType + ": " + d.SpeciesName + kFiveBlanks;
    if (d.UseLandCap) {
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
