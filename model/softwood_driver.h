#pragma once

// SWKVR's handling of one input record: the record is normalised (flags, site index from the
// class, stems and spacing, start age, rotation limits, treatment 1), simulated and its table
// written, with the console lines of the stand.

#include "model_program.h"
#include "model_record.h"

#include <optional>

namespace kvr::softwood {

// The working record as the simulation receives it, with its start age and stocking.
struct NormalisedStand {
    ModelRecord record;
    float stage = 0.0f;
    float STK = 0.0f;           // stocking as a fraction
    bool siteKnown = true;      // false: no positive site index from SIB or the class, or one beyond the curves
    // Why the model does not simulate the record, the first reason in record order: a value
    // outside the models' ranges (model_range.h) or a site without a curve. Nothing when the
    // record is simulated (its start-age search may still fail).
    std::optional<ModelRefusal> refusal;
    bool stemsMissing = false;  // a plantation without stems and without a usable spacing
};

// Breast height in feet: a site index must lie above it.
inline constexpr float kBreastHeightFt = 4.5f;

// Beyond the models' ranges of the record's values (model_range.h), the site: a site index
// (given, or from the class) is covered above breast height and while the years from stump to
// breast height, a cubic of the site index that falls as it grows, stay positive: below about
// 105.5 ft (32.2 m). Above it the years turn negative and every row after them is nonsense.
// A stand outside is refused: its console line names the first reason in record order, its
// table holds the start age alone.

// Steps before the simulation, on a copy of the record as read.
NormalisedStand NormaliseRecord(const ModelRecord& asRead);

// The per-record callback of RunModelProgram for the softwood model.
void SimulateSoftwoodRecord(const ModelRecord& asRead, ModelRun& run);

}  // namespace kvr::softwood
