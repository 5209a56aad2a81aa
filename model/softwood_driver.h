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
    bool siteKnown = true;      // false: no positive site index from SIB or the class, or one beyond the curves
    // The name of a field whose value lies outside what the equations cover; nothing when all
    // values are within.
    const char* outOfRange = nullptr;
    bool stemsMissing = false;  // a plantation without stems and without a usable spacing
};

// The widest spacing, in feet, that the free-growth curve covers: a plantation's spacings or
// the spacing its frequency gives, and a precommercial thinning's spacing.
inline constexpr float kWidestSpacingFt = 30.0f;
// Breast height in feet: a site index must lie above it.
inline constexpr float kBreastHeightFt = 4.5f;

// The range the model's equations cover, beyond the site: a stand outside it is not simulated
// (its console line "ERROR... INPT06" names the field) and gets the table of a stand without
// a site. Stocking lies above 0 and up to 100 percent, a basal-area reduction from 0 to 100
// percent; stems, spacings, ages, DBHs and the class are never negative, and a rotation age
// is at most 245 years (the run starts 120 years before it and ends at 125 at the latest).
// A plantation's spacings, or the spacing its frequency gives, and a precommercial spacing
// are at most kWidestSpacingFt. A site index is covered above breast height and while the years from stump to breast height, a cubic of the site index that falls
// as it grows, stay positive: below about 105.5 ft (32.2 m). Above it the years turn
// negative and every row after them is nonsense.
const char* FieldOutsideRange(const ModelRecord& asRead);

// Steps before the simulation, on a copy of the record as read.
NormalisedStand NormaliseRecord(const ModelRecord& asRead);

// The per-record callback of RunModelProgram for the softwood model.
void SimulateSoftwoodRecord(const ModelRecord& asRead, ModelRun& run);

}  // namespace kvr::softwood
