#pragma once

// The site indices of the hardwood Land Capability classes, by species group: the hardwood
// model grows a stand on them, and the main window's run title shows them.

#include <optional>

namespace kvr {

// Site classes 1 to 5 belong to one of three species groups, each with its own site indices.
enum class HardwoodSiteGroup { Tolerant, Aspen, BirchMaple };

// The site index of Land Capability class `siteClass` for the group, in m (metric) or ft;
// nothing for a class the group lacks (class 5 of white birch and red maple, and any class
// outside 1 to 5).
std::optional<double> HardwoodClassSiteIndex(HardwoodSiteGroup group, int siteClass, bool metric);

}  // namespace kvr
