#pragma once

// The moment of a thinning, and the conversion of a metric stand into the model's imperial
// units and of its stored rows back. Each conversion keeps its own constants (2.471 on the
// way in, 2.47105 on the way out), as the tables were built with them.

#include "model_record.h"
#include "yield_row.h"

#include <array>
#include <cstddef>

namespace kvr::softwood {

inline constexpr std::size_t kMaxStoredRows = 25;
// The result table: one row per stored period, SAGE to CSMAI.
using ResultTable = std::array<YieldRowValues, kMaxStoredRows>;

// The treatment state of a stand (ITRT). A treatment falls due only untreated or after
// treatment 1 and moves the stand to "applied"; the thinned stand's row at the same age then
// moves it on to "after".
inline constexpr int kUntreated = 0;
inline constexpr int kTreatment1Applied = 1;
inline constexpr int kAfterTreatment1 = 2;
inline constexpr int kTreatment2Applied = 3;
inline constexpr int kAfterTreatment2 = 4;

// Applies treatment 1 (kTreatment1Applied) or 2 (kTreatment2Applied) to the stand: a
// commercial thinning removing T1IBA or T2IBA percent of the basal area, or else a
// precommercial one to the spacing ISD. A precommercial case without a spacing (ISD 0)
// leaves the stand as it is.
void adjust(float& DBH, float& BA, float& FREQ, float& M, float T1IBA, float T2IBA, int ITRT,
            float ISD, float& SP, char NAT);

// Converts the metric fields of a record to imperial in place.
void metrin(float& SIB, float& FREQ, float& SPX, float& SPY, float& RDBH, float& T1DBH,
            float& T2DBH, float& ISD);

// Converts the stored rows (those with a SAGE) to metric in place.
void mtrout(ResultTable& rept);

}  // namespace kvr::softwood
