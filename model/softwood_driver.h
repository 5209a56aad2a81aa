#pragma once

// SWKVR's handling of one input record: the record is normalised (flags, site index from the
// class, stems and spacing, start age, rotation limits, treatment 1), simulated and its table
// written, with the console lines of the stand.

#include "model_program.h"
#include "model_record.h"

namespace kvr::softwood {

// The working record as the simulation receives it, with its start age and stocking.
struct NormalisedStand {
    ModelRecord record;
    float stage = 0.0f;
    float STK = 0.0f;           // stocking as a fraction
    bool siteKnown = true;      // false: no positive site index from SIB or the class
    bool stemsMissing = false;  // a plantation without stems and without a usable spacing
};

// Steps before the simulation, on a copy of the record as read.
NormalisedStand NormaliseRecord(const ModelRecord& asRead);

// The per-record callback of RunModelProgram for the softwood model.
void SimulateSoftwoodRecord(const ModelRecord& asRead, ModelRun& run);

}  // namespace kvr::softwood
