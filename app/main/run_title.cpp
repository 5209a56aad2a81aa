#include "run_title.h"

#include <array>

#include "number_text.h"

namespace kvr {
namespace {

struct SiteRow {
    std::array<std::string_view, 5> species;
    std::array<double, 5> metres;
    std::array<double, 5> feet;
    int classes;
};

// Classes 1 to `classes` of the hardwood groups.
constexpr std::array<SiteRow, 3> kHardwoodSites = {{
    {{"American Beech", "Red Oak", "White Ash", "Yellow Birch", "Sugar Maple"},
     {9.3, 13.2, 17.2, 21.8, 28.3}, {30.5, 43.3, 56.4, 71.5, 92.8}, 5},
    {{"Trembling Aspen", "Largetooth Aspen", "", "", ""},
     {8.6, 11.6, 14.6, 17.5, 20.5}, {28.2, 38.1, 47.9, 57.4, 67.3}, 5},
    {{"White Birch", "Red Maple", "", "", ""},
     {9.5, 13.9, 18.8, 25.9, 0}, {31.2, 45.6, 61.7, 85, 0}, 4},
}};

// Classes 0 to 13 of every other species.
constexpr std::array<double, 14> kSoftwoodMetres = {
    3.66, 8.29, 10.14, 11.85, 13.6, 15.38, 17.06, 18.65, 20.41, 22.04, 23.57, 25.16, 26.64, 28.06};
constexpr std::array<double, 14> kSoftwoodFeet = {
    12, 27.19, 33.28, 38.98, 44.61, 50.45, 55.97, 61.19, 66.95, 72.3, 77.34, 82.53, 87.4, 92.06};

const char* const kFiveBlanks = "     ";

}  // namespace

double TitleSiteIndex(std::string_view speciesSummary, int landCap, bool metric) {
    for (const SiteRow& row : kHardwoodSites) {
        for (std::string_view name : row.species) {
            if (name.empty() || name != speciesSummary) continue;
            if (landCap < 1 || landCap > row.classes) return 0;
            const auto& values = metric ? row.metres : row.feet;
            return values[static_cast<std::size_t>(landCap - 1)];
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
