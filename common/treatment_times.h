#pragma once

// What the treatment pre-run reads from a stand's yield table: whether the stand can be
// thinned at the treatment times, and how. The main window's pre-run and the batch check
// read the model's rows with these same rules, so that a batch sequence is offered exactly
// the thinnings that the steps would offer it.

#include <optional>
#include <string>

#include "stand_kinds.h"
#include "yield_table_reader.h"

namespace kvr {

// The treatment times as the pre-run reads them; -1 where not given.
struct PreRunTiming {
    int t1Age = -1;       // treatment 1 timed by age: its whole years
    double t1Dbh = -1;    // treatment 1 timed by DBH: its diameter
    int t2Age = -1;       // treatment-2 age, when its box is enabled and not empty
};

// The model runs only for a usable treatment-1 time: an age of 1 to 119, or a DBH above 0
// and below 50 (centimetres and inches alike). At any other time no thinning is possible.
bool HasUsableTreatment1Time(const PreRunTiming& timing);

// What makes a thinning possible, by model type and unit system. Heights and diameters
// include both ends of their windows.
struct TreatmentThresholds {
    double commercialMinMdbh = 0;
    double precommercialMinTh = 0;
    double precommercialMaxTh = 0;
    // Hardwood allows treatment 2 only in the five years from its age on; softwood at any
    // later row.
    bool treatment2WithinFiveYears = false;
};

// The softwood model selects the softwood rows, any other the hardwood ones; metric units the
// metric ones, any other the imperial ones. Softwood imperial starts its height window at
// 6.0 ft when treatment 1 is timed by DBH and at 6.5 ft when timed by age.
TreatmentThresholds ThresholdsFor(std::optional<ModelKind> modelType, std::optional<Units> unitSystem,
                                  bool timedByDbh);

struct TreatmentScan {
    bool atTreatment1 = false;
    bool commercialPossible = false;
    bool precommercialPossible = false;
    bool treatment2Possible = false;
    // The stems at the treatment-1 row with a leading blank, when a precommercial thinning
    // was found possible there; otherwise the stems box keeps its text.
    std::optional<std::string> stemsText;
};

// Scans the rows in order: the first row that reaches the treatment-1 time decides
// treatment 1; later rows only serve treatment 2, and the scan stops at the first one that
// allows it.
TreatmentScan ScanTreatmentRows(const YieldTableValues& table, const PreRunTiming& timing,
                                const TreatmentThresholds& thresholds);

}  // namespace kvr
