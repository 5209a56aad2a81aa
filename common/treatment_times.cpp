#include "treatment_times.h"

#include <array>

#include "number_text.h"

namespace kvr {

bool HasUsableTreatment1Time(const PreRunTiming& timing) {
    if (timing.t1Age != -1) return timing.t1Age >= 1 && timing.t1Age <= 119;
    return timing.t1Dbh > 0 && timing.t1Dbh < 50;
}

TreatmentThresholds ThresholdsFor(std::optional<ModelKind> modelType, std::optional<Units> unitSystem,
                                  bool timedByDbh) {
    const bool metric = unitSystem == Units::Metric;
    TreatmentThresholds t;
    t.commercialMinMdbh = metric ? 14.0 : 5.5;
    if (modelType == ModelKind::Softwood) {
        t.precommercialMinTh = metric ? 2.0 : (timedByDbh ? 6.0 : 6.5);
        t.precommercialMaxTh = metric ? 9.0 : 30.0;
        t.treatment2WithinFiveYears = false;
    } else {
        t.precommercialMinTh = metric ? 6.0 : 20.0;
        t.precommercialMaxTh = metric ? 9.0 : 30.0;
        t.treatment2WithinFiveYears = true;
    }
    return t;
}

TreatmentScan ScanTreatmentRows(const YieldTableValues& table, const PreRunTiming& timing,
                                const TreatmentThresholds& thresholds) {
    TreatmentScan scan;
    const bool byAge = timing.t1Age != -1;
    const std::array<double, kYieldRowValueCount>* previous = nullptr;
    for (const auto& row : table.rows) {
        const int sage = ToWholeFloor(row[kSage]);
        const double mdbh = row[kMdbh];
        if (!scan.atTreatment1) {
            const bool reached = byAge ? (timing.t1Age <= sage && sage < timing.t1Age + 5)
                                       : row[kTdbh] >= timing.t1Dbh;
            if (!reached) {
                previous = &row;
                continue;
            }
            scan.atTreatment1 = true;
            scan.commercialPossible = mdbh >= thresholds.commercialMinMdbh;
            const double th = row[kTh];
            scan.precommercialPossible =
                th >= thresholds.precommercialMinTh && th <= thresholds.precommercialMaxTh;
            // The model thins by DBH at the age whose coming growth reaches the trigger, so
            // the first row at the trigger can be the stand just after the spacing already
            // entered (a second row of the same age). The stems that the spacing is checked
            // against are those before it: the stems it leaves itself would call for a wider
            // spacing at every try.
            const auto& before =
                (!byAge && previous && ToWholeFloor((*previous)[kSage]) == sage) ? *previous
                                                                                 : row;
            if (scan.precommercialPossible) scan.stemsText = " " + GeneralForm(before[kTf]);
            continue;
        }
        // Timed by DBH the treatment-1 age counts as -1, so any treatment-2 age from 4 is tested.
        if (timing.t2Age < timing.t1Age + 5) continue;
        if (!scan.commercialPossible && !scan.precommercialPossible) continue;
        const bool inPeriod = thresholds.treatment2WithinFiveYears
                                  ? sage >= timing.t2Age && sage < timing.t2Age + 5
                                  : sage >= timing.t2Age;
        if (inPeriod && mdbh >= thresholds.commercialMinMdbh) {
            scan.treatment2Possible = true;
            break;
        }
    }
    return scan;
}

}  // namespace kvr
