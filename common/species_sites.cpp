/*
 * Holds the four sets of site rules and maps each hardwood code to one of them through pointers
 * into static storage, so the pointers and references it returns stay valid for the whole run. A
 * lookup by name goes through the hardwood species list to the code.
 */
#include "species_sites.h"

#include <array>

#include "run_definition.h"

namespace kvr {
namespace {

using G = HardwoodSiteGroup;

// All softwood species share this set: 13 classes and no hardwood group, so their site index comes
// from the softwood classes.
constexpr SpeciesSite kSoftwoodSite = {13, {6, 30}, {19.7, 98.4}, std::nullopt};
constexpr SpeciesSite kTolerantSite = {4, {8, 24}, {26.2, 78.7}, G::Tolerant};
constexpr SpeciesSite kAspenSite = {5, {8, 24}, {26.2, 78.7}, G::Aspen};
constexpr SpeciesSite kBirchMapleSite = {3, {8, 20}, {26.2, 65.6}, G::BirchMaple};

struct HardwoodCode {
    std::string_view code;
    const SpeciesSite* site;
};
constexpr std::array<HardwoodCode, 9> kHardwoodSites = {{
    {"RO", &kTolerantSite}, {"RM", &kBirchMapleSite}, {"SM", &kTolerantSite},
    {"YB", &kTolerantSite}, {"WB", &kBirchMapleSite}, {"AB", &kTolerantSite},
    {"LA", &kAspenSite},    {"TA", &kAspenSite},      {"WA", &kTolerantSite},
}};

}  // namespace

const SpeciesSite* FindHardwoodSite(std::string_view code) {
    for (const HardwoodCode& row : kHardwoodSites)
        if (row.code == code) return row.site;
    return nullptr;
}

const SpeciesSite* FindHardwoodSiteByName(std::string_view name) {
    for (const SpeciesEntry& species : SpeciesOf(ModelKind::Hardwood))
        if (species.name == name) return FindHardwoodSite(species.code);
    return nullptr;
}

const SpeciesSite& SiteOfCaption(bool softwood, std::string_view caption) {
    if (softwood) return kSoftwoodSite;
    const SpeciesSite* site = FindHardwoodSiteByName(caption);
    // A caption that names no hardwood species falls back to the tolerant hardwood rules.
    return site ? *site : kTolerantSite;
}

}  // namespace kvr
