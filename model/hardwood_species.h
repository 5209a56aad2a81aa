#pragma once

// The nine hardwood species of HWKVR and the published coefficients the hardwood model is
// built from. Imperial units throughout (ft, in, stems per acre) unless a name says metric.

#include "hardwood_site_classes.h"

#include <string_view>

namespace kvr {

struct HardwoodSpecies {
    std::string_view code;
    // Site curve H = b1 SI^b2 (1 - e^(b3 A))^(b4 SI^b5) (Carmean, Hahn & Jacobs 1989).
    double siteB1, siteB2, siteB3, siteB4, siteB5;
    // Years from stump to breast height on a site index of 60 ft (assumed, see
    // docs/hardwood-model.md; the aspens take a published constant instead).
    double yearsToBreastHeightAt60;
    // Reineke stand density index maximum: stems per acre at a quadratic mean DBH of 10 in.
    double sdiMax;
    // Height-diameter relation H = 4.5 + exp(HT1 + HT2 / (D + 1)) (Wykoff form, FVS NE).
    double ht1, ht2;
    // Basal-area growth dBA = g1 SI (1 - e^(-g2 D)) e^(-g3 BAL) (Teck & Hilt 1991).
    double g1, g2, g3;
    // Honer total volume V = D^2 / (C1 + C2 / H), merchantable ratio r1 + r2 X + r3 X^2 and
    // the bark coefficient of the metric form.
    double honerC1, honerC2, ratio1, ratio2, ratio3, barkB2;
};

// The species of a two-letter code ("RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"),
// compared exactly; nothing for any other code.
const HardwoodSpecies* FindHardwoodSpecies(std::string_view code);

// The site group of a species, as the site rules of its code in common name it.
HardwoodSiteGroup SiteGroupOf(const HardwoodSpecies& species);

}  // namespace kvr
