/*
 * Holds the softwood and hardwood species lists and looks up a code by its name or a name by its
 * code, ignoring letter case.
 */
#include "run_definition.h"

#include <algorithm>
#include <cctype>

namespace kvr {
namespace {

constexpr std::array<SpeciesEntry, 8> kSoftwoodSpecies = {{
    {"White Pine", "WP"}, {"Red Pine", "RP"}, {"Black Spruce", "BS"}, {"Red Spruce", "RS"},
    {"White Spruce", "WS"}, {"Norway Spruce", "NS"}, {"Balsam Fir", "BF"}, {"E. Hemlock", "EH"},
}};

constexpr std::array<SpeciesEntry, 9> kHardwoodSpecies = {{
    {"Red Oak", "RO"}, {"Red Maple", "RM"}, {"Sugar Maple", "SM"}, {"Yellow Birch", "YB"},
    {"White Birch", "WB"}, {"American Beech", "AB"}, {"Largetooth Aspen", "LA"},
    {"Trembling Aspen", "TA"}, {"White Ash", "WA"},
}};

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // Compares after toupper; the cast to unsigned char keeps negative chars out of
               // toupper.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::span<const SpeciesEntry> SpeciesOf(std::optional<ModelKind> modelType) {
    if (modelType == ModelKind::Softwood) return kSoftwoodSpecies;
    if (modelType == ModelKind::Hardwood) return kHardwoodSpecies;
    // No model type, or any other kind, gives an empty list, so every lookup in it finds nothing.
    return {};
}

std::string SpeciesLookup(std::span<const SpeciesEntry> species, std::string_view nameOrCode) {
    std::string_view result;
    // Neither loop stops at a match, so a later entry overwrites an earlier one, and the code loop
    // runs second, so a code match wins; "red pine" gives "RP", "wp" gives "White Pine".
    for (const SpeciesEntry& s : species)
        if (EqualIgnoringCase(s.name, nameOrCode)) result = s.code;
    for (const SpeciesEntry& s : species)
        if (EqualIgnoringCase(s.code, nameOrCode)) result = s.name;
    // Copied out of the static table; empty when nothing matched.
    return std::string(result);
}

}  // namespace kvr
