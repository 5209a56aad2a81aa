#pragma once

// The stands and table readings that the hardwood model's tests share: an untreated natural
// stand, and the rows a test looks for in its table.

#include "hardwood_simulation.h"
#include "species_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvr::test {

// A fully stocked natural stand without thinnings, by site index or (with a site index of 0)
// by Land Capability class.
inline HardwoodRecord UntreatedStand(const std::string& code, bool metric, double siteIndex, int siteClass = 0,
                                     double rotationAge = 120) {
    HardwoodRecord r;
    r.metric = metric;
    r.species = code;
    r.landCapability = siteClass;
    r.siteIndex = siteIndex;
    r.stems = 1;
    r.rotationAge = rotationAge;
    r.stockingPercent = 100;
    return r;
}

// The first row with the largest value of `column`; the table has rows.
inline const HardwoodRow& PeakRow(const HardwoodTable& t, std::size_t column) {
    return *std::max_element(t.rows.begin(), t.rows.end(),
                             [column](const HardwoodRow& a, const HardwoodRow& b) { return a[column] < b[column]; });
}

// The first row whose age lies nearest `age`; the table has rows.
inline const HardwoodRow& RowNearestAge(const HardwoodTable& t, double age) {
    const HardwoodRow* nearest = &t.rows.front();
    for (const HardwoodRow& row : t.rows)
        if (std::fabs(row[kSage] - age) < std::fabs((*nearest)[kSage] - age)) nearest = &row;
    return *nearest;
}

// Young hardwood stands hold about 4,500 to 9,000 stems/ha at 20 to 25 years: the row nearest
// 20 years of an untreated table holds 2,000 to 20,000 stems/ha.
inline void ExpectYoungStandStemsInRange(const HardwoodTable& t, bool metric) {
    const double perHa = metric ? 1 : 2.47105;
    const HardwoodRow& nearest = RowNearestAge(t, 20);
    EXPECT_GE(nearest[kTf] * perHa, 2000);
    EXPECT_LE(nearest[kTf] * perHa, 20000);
}

// The site indices step 4 accepts for a species: 0.25 m apart in metres, whole feet in feet.
inline std::vector<double> AcceptedSiteIndices(const std::string& code, bool metric) {
    const SpeciesSite& site = *FindHardwoodSite(code);
    std::vector<double> out;
    if (metric) {
        for (double si = site.metres.low; si <= site.metres.high + 1e-9; si += 0.25) out.push_back(si);
    } else {
        for (double si = std::ceil(site.feet.low); si <= site.feet.high; si += 1) out.push_back(si);
    }
    return out;
}

}  // namespace kvr::test
