#pragma once

// HWKVR's part of the model program frame: what it does with one input record.

#include "hardwood_simulation.h"
#include "model_program.h"
#include "model_record.h"

namespace kvr {

// The record's values as the hardwood model takes them.
HardwoodRecord ToHardwoodRecord(const ModelRecord& record);

// Simulates one record and writes its table; a record that the model refuses gets its
// refusal (model_range.h) and a table of one row of zeros, so the output still holds one table
// per input line.
void SimulateHardwoodRecord(const ModelRecord& record, ModelRun& run);

}  // namespace kvr
