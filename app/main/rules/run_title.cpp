/*
 * Composes the heading above a single run's yield table and the years-to-breast-height label. For
 * a Land Capability run, the title shows the class and the site index looked up for it. A hardwood
 * species with a group uses its group's table; any other species uses the softwood table; a class
 * with no entry prints 0.
 */
#include "run_title.h"

#include "hardwood_site_classes.h"
#include "number_text.h"
#include "softwood_site_classes.h"
#include "species_sites.h"

namespace kvr {
namespace {

const char* const kFiveBlanks = "     ";

}  // namespace

double TitleSiteIndex(std::string_view speciesSummary, int landCap, bool metric) {
    // A name that is found but has no hardwood group falls through to the softwood classes.
    if (const SpeciesSite* site = FindHardwoodSiteByName(speciesSummary); site && site->hardwoodGroup)
        return HardwoodClassSiteIndex(*site->hardwoodGroup, landCap, metric).value_or(0);
    // Every other species takes the softwood classes.
    return SoftwoodClassSiteIndex(landCap, metric).value_or(0);
}

std::string RunTitle(const RunDefinition& d, std::optional<Units> unitSystem,
                     std::string_view speciesSummary, bool metricOption) {
    // Five blanks separate each part of the title.
    std::string title = std::string(TextOf(d.ModelType)) + ": " + d.SpeciesName + kFiveBlanks;
    if (d.UseLandCap) {
        title += "Land Capability: " + std::to_string(d.LandCap) + "(SI=" +
                 GeneralForm(TitleSiteIndex(speciesSummary, d.LandCap, metricOption)) +
                 (metricOption ? "m" : "ft") + ")" + kFiveBlanks;
    } else {
        // A site-index run shows the definition's value, with no unit and no lookup.
        title += "Site Index: " + GeneralForm(d.SiteIndex) + kFiveBlanks;
    }
    title += "Unit: ";
    title += TextOf(unitSystem);
    return title;
}

std::string YtbhLabelText(std::string_view ytbh) {
    return std::string(ytbh) + " Years from Stump to Breast Height";
}

}  // namespace kvr
