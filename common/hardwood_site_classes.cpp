/*
 * Looks up the site index of a hardwood Land Capability class in one of three constant tables,
 * chosen by species group, with separate metre and foot columns.
 */
#include "hardwood_site_classes.h"

#include <array>
#include <cstddef>

namespace kvr {
namespace {

// Site index of classes 1 to 5 per group; 0 marks a class the group lacks.
struct ClassRow {
    std::array<double, 5> metres;
    std::array<double, 5> feet;
};
constexpr ClassRow kTolerantClasses = {{9.3, 13.2, 17.2, 21.8, 28.3}, {30.5, 43.3, 56.4, 71.5, 92.8}};
constexpr ClassRow kAspenClasses = {{8.6, 11.6, 14.6, 17.5, 20.5}, {28.2, 38.1, 47.9, 57.4, 67.3}};
constexpr ClassRow kBirchMapleClasses = {{9.5, 13.9, 18.8, 25.9, 0}, {31.2, 45.6, 61.7, 85, 0}};

}  // namespace

std::optional<double> HardwoodClassSiteIndex(HardwoodSiteGroup group, int siteClass, bool metric) {
    if (siteClass < 1 || siteClass > 5) return std::nullopt;
    const ClassRow& row = group == HardwoodSiteGroup::Tolerant ? kTolerantClasses
                          : group == HardwoodSiteGroup::Aspen  ? kAspenClasses
                                                               : kBirchMapleClasses;
    // Class 1 is index 0; for example, Aspen class 3 in feet gives 47.9.
    const double value = (metric ? row.metres : row.feet)[static_cast<std::size_t>(siteClass - 1)];
    // A stored 0, such as BirchMaple class 5, becomes no value here.
    if (value <= 0) return std::nullopt;
    return value;
}

}  // namespace kvr
