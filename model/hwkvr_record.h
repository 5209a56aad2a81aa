#pragma once

// HWKVR's part of the model program frame: what it does with one input record.

#include "hardwood_simulation.h"
#include "model_program.h"
#include "model_record.h"

#include <string>

namespace kvr {

// The record's values as the hardwood model takes them.
HardwoodRecord ToHardwoodRecord(const ModelRecord& record);

// The widest spacing, in feet, of a plantation (its spacings, or the spacing its frequency
// gives) and of a precommercial thinning that the model simulates: the fewer the stems, the
// larger the trees grow, without end (a precommercial spacing of 245 m gave trees 2.3 m across).
inline constexpr double kWidestHardwoodSpacingFt = 30.0;

// Why the record's spacings lie outside the model's range, with the field's name; empty when
// they do not.
std::string SpacingOutsideRange(const ModelRecord& record);

// Simulates one record and writes its table; a record that cannot be simulated gets a console
// line "ERROR... " with the reason and a table of one row of zeros, so the output still holds
// one table per input line.
void SimulateHardwoodRecord(const ModelRecord& record, ModelRun& run);

}  // namespace kvr
