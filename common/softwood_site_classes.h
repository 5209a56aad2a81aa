#pragma once

// The site indices of the softwood Land Capability classes: the softwood model grows a stand
// on them, and the main window's run title shows them.

#include <optional>

namespace kvr {

// The site index of Land Capability class `siteClass` (0 to 13) in m (metric) or ft; nothing
// for any other class. The model reads these as float, which keeps every digit written here.
std::optional<double> SoftwoodClassSiteIndex(int siteClass, bool metric);

}  // namespace kvr
