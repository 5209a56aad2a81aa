#pragma once

// One softwood stand from its start age in 5-year periods to the rotation: the result table
// of stored periods, with a second row at the same age after each thinning.

#include "model_record.h"
#include "thinning_response.h"

#include <cstddef>

namespace kvr::softwood {

struct StandTable {
    float YTBH = 0.0f;
    ResultTable rept{};
    // Rows stored: those before the first row whose SAGE is 0.
    std::size_t RowCount() const;
};

// Simulates a stand given as a normalised record (its site index positive, in the record's
// units). Converts a metric record to imperial on entry and the stored rows back on exit;
// advances `stage`. False when no start age up to 125 years gives the stand a breast-height
// age above 2 and a mean height of 4.5 ft: the site is too poor to describe a stand on.
bool modelx(ModelRecord& record, float& stage, float STK, StandTable& table);

}  // namespace kvr::softwood
