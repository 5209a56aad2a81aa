#pragma once

// The description line of a single run above its yield table, and the years-to-breast-height
// sentence beside it.

#include <string>
#include <string_view>

#include "run_definition.h"

namespace kvr {

// The site index that the title shows for a Land Capability class: looked up by the species
// summary text (hardwood groups by exact name, everything else the softwood classes 0 to 13)
// in metres or feet; 0 for a class the species' row lacks.
double TitleSiteIndex(std::string_view speciesSummary, int landCap, bool metric);

// "Softwood: Red Spruce     Land Capability: 6(SI=17.06m)     Unit: Metric".
// `speciesSummary` is the step-3 summary text, `metricOption` whether the metric option is on.
std::string RunTitle(const RunDefinition& definition, std::optional<Units> unitSystem,
                     std::string_view speciesSummary, bool metricOption);

// "8 Years from Stump to Breast Height" for the YTBH text "8".
std::string YtbhLabelText(std::string_view ytbh);

}  // namespace kvr
