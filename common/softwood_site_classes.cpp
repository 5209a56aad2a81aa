/*
 * Maps softwood Land Capability classes 0 to 13 to site indices in metres or feet, using two
 * tables indexed by class.
 */
#include "softwood_site_classes.h"

#include <array>
#include <cstddef>

namespace kvr {
namespace {

constexpr std::array<double, 14> kMetres = {3.66,  8.29,  10.14, 11.85, 13.60, 15.38, 17.06,
                                            18.65, 20.41, 22.04, 23.57, 25.16, 26.64, 28.06};
constexpr std::array<double, 14> kFeet = {12.00, 27.19, 33.28, 38.98, 44.61, 50.45, 55.97,
                                          61.19, 66.95, 72.30, 77.34, 82.53, 87.40, 92.06};

}  // namespace

std::optional<double> SoftwoodClassSiteIndex(int siteClass, bool metric) {
    // Only kMetres' size is checked, so the feet table must keep the same 14 entries.
    if (siteClass < 0 || siteClass >= static_cast<int>(kMetres.size())) return std::nullopt;
    return (metric ? kMetres : kFeet)[static_cast<std::size_t>(siteClass)];
}

}  // namespace kvr
