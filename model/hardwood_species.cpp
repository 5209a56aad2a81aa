#include "hardwood_species.h"

#include "species_sites.h"

#include <array>
#include <cstddef>

namespace kvr {
namespace {

// Site curve and SDI max, height-diameter, growth and volume coefficients per species. Both
// aspens grow on the quaking aspen curve of Carmean, Hahn & Jacobs (1989); largetooth aspen
// shares trembling aspen's site curve, growth, height-diameter and volume rows (the Forest
// Vegetation Simulator gives it white ash's height-diameter row, with which its root-sucker
// stands grew half again the quadratic mean DBH of the Ontario poplar curve); white ash takes
// beech's volume row (neither is in Honer).
constexpr std::array<HardwoodSpecies, 9> kSpecies = {{
    {"RO", 1.5403, 1.0006, -0.0216, 1.0616, -0.0044, 5.0, 414, 4.5202, -4.8896,
     0.0008920, 0.0979702, 0.018024, 1.512, 336.509, 0.9057, -0.0708, -0.8375, 0.145},
    {"RM", 2.9435, 0.9132, -0.0141, 1.6580, -0.1095, 4.0, 421, 4.3379, -3.8214,
     0.0007906, 0.0651982, 0.016191, 1.046, 383.972, 0.9057, -0.0708, -0.8375, 0.145},
    {"SM", 3.3721, 0.8407, -0.0150, 2.6208, -0.2661, 6.0, 371, 4.4834, -4.5431,
     0.0007439, 0.0706905, 0.016240, 1.046, 383.972, 0.9057, -0.0708, -0.8375, 0.145},
    {"YB", 2.2835, 0.9794, -0.0054, 0.5819, -0.0281, 5.0, 369, 4.4388, -4.0872,
     0.0006668, 0.0768212, 0.019046, 1.449, 344.754, 0.8778, -0.2417, -0.5247, 0.181},
    {"WB", 1.7902, 0.9522, -0.0173, 1.1668, -0.1206, 4.0, 466, 4.4388, -4.0872,
     0.0009766, 0.0832328, 0.023978, 2.222, 300.373, 0.9087, -0.3049, -0.5107, 0.176},
    {"AB", 29.7300, 0.3631, -0.0127, 16.7616, -0.6804, 7.0, 364, 4.4772, -4.7206,
     0.0006911, 0.0730441, 0.013029, 0.959, 334.829, 0.9057, -0.0708, -0.8375, 0.145},
    {"LA", 1.4475, 1.0098, -0.0200, 0.8489, 0.0146, 4.0, 520, 4.5128, -4.9918,
     0.0011885, 0.0920050, 0.016877, -0.312, 436.683, 0.9354, 0.0957, -1.1613, 0.127},
    {"TA", 1.4475, 1.0098, -0.0200, 0.8489, 0.0146, 4.0, 562, 4.5128, -4.9918,
     0.0011885, 0.0920050, 0.016877, -0.312, 436.683, 0.9354, 0.0957, -1.1613, 0.127},
    {"WA", 1.5768, 0.9978, -0.0156, 0.6705, 0.0182, 5.0, 408, 4.5959, -6.4497,
     0.0008992, 0.0925395, 0.015004, 0.959, 334.829, 0.9057, -0.0708, -0.8375, 0.145},
}};

}  // namespace

HardwoodSiteGroup SiteGroupOf(const HardwoodSpecies& species) {
    // Asked every simulated year: the groups of the table's species are looked up by code once.
    static const std::array<HardwoodSiteGroup, kSpecies.size()> kGroups = [] {
        std::array<HardwoodSiteGroup, kSpecies.size()> groups{};
        for (std::size_t i = 0; i < kSpecies.size(); ++i) groups[i] = *FindHardwoodSite(kSpecies[i].code)->hardwoodGroup;
        return groups;
    }();
    for (std::size_t i = 0; i < kSpecies.size(); ++i)
        if (&species == &kSpecies[i]) return kGroups[i];
    return *FindHardwoodSite(species.code)->hardwoodGroup;
}

const HardwoodSpecies* FindHardwoodSpecies(std::string_view code) {
    for (const HardwoodSpecies& species : kSpecies)
        if (species.code == code) return &species;
    return nullptr;
}

}  // namespace kvr
