#pragma once

// The stand definition that the main window collects in its seven steps. Values are in the
// user's unit system (metric or imperial); the definition never converts.
// After a reset every number is 0, every text empty, IsNatural, UseLandCap and ByRotAge true
// and the other flags false.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "stand_kinds.h"

namespace kvr {


struct RunDefinition {
    std::optional<ModelKind> ModelType;  // none after a reset
    bool IsNatural = true;
    bool IsPlantation = false;
    double SpacingX = 0;
    double SpacingY = 0;
    double PlantDensity = 0;
    std::string SpeciesName;
    bool UseLandCap = true;
    bool UseSiteIndex = false;
    std::int16_t LandCap = 0;
    double SiteIndex = 0;
    std::int16_t Stocking = 0;
    bool ByRotAge = true;
    bool ByRotDBH = false;
    std::int16_t RotAge = 0;
    double RotDBH = 0;
    double T1Age = 0;
    double T1DBH = 0;
    double T1BA = 0;
    double T1Spacing = 0;
    double T2Age = 0;
    double T2DBH = 0;
    double T2BA = 0;

    bool operator==(const RunDefinition&) const = default;
};

// One species of a model type: its name as the species list shows it and its two-letter code.
struct SpeciesEntry {
    std::string_view name;
    std::string_view code;
};

// The species of the softwood (8) or hardwood (9) model, in list order; empty for none.
std::span<const SpeciesEntry> SpeciesOf(std::optional<ModelKind> modelType);

// The lookup between name and code within one species list: the code of a name, the name of
// a code, or the empty text. Case is ignored, blanks count; a later match wins, and a code
// match wins over a name match.
std::string SpeciesLookup(std::span<const SpeciesEntry> species, std::string_view nameOrCode);

}  // namespace kvr
