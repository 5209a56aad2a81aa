#pragma once

// Simulates one hardwood stand of a model input line into its yield table: the years from
// stump to breast height and up to 25 rows of the 25 yield values, in the record's units.

#include "model_range.h"
#include "yield_row.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

// The plot record's values as the hardwood model uses them, in the record's unit system.
struct HardwoodRecord {
    bool metric = false;
    bool natural = true;
    std::string species;
    int landCapability = 0;
    double siteIndex = 0;
    double stems = 0;
    double spacingX = 0;
    double spacingY = 0;
    double rotationAge = 0;
    double rotationDbh = 0;
    double t1Age = 0;
    double t2Age = 0;
    double t1Dbh = 0;
    double t2Dbh = 0;
    double t1Removal = 0;  // percent of basal area
    double t2Removal = 0;
    double precommercialSpacing = 0;
    double stockingPercent = 0;
};

// The 25 values of a yield row, SAGE to CSMAI, placed by YieldColumn.
using HardwoodRow = std::array<double, kYieldRowValueCount>;

struct HardwoodTable {
    double yearsToBreastHeight = 0;
    std::vector<HardwoodRow> rows;
    // Why the model refuses the stand (model_range.h); nothing when it was simulated. Such a
    // stand's table is one row of zeros.
    std::optional<ModelRefusal> refusal;
    // The refusal in words; empty when the stand was simulated.
    std::string error;
};

HardwoodTable SimulateHardwoodStand(const HardwoodRecord& record);

// The site index (in the record's units) that a record stands for: SIB, or when SIB is 0 the
// class LC, or when SIB is -n the class n, from the species group's class table; 0 when
// there is none.
double HardwoodSiteIndex(std::string_view species, int landCapability, double siteIndex, bool metric);

}  // namespace kvr
