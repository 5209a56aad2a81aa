#pragma once

// One stand as a growth model reads it from its input file: the record identifier and the
// 18 fields of a plot record, in the record's own unit system (metric when MET is 'Y').

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model_range.h"

namespace kvr {

struct ModelRecord {
    std::int32_t RECID = 0;
    char MET = ' ';
    char NAT = ' ';
    std::array<char, 2> SPEC = {' ', ' '};
    std::int32_t LC = 0;
    float SIB = 0.0f;
    float FREQ = 0.0f;
    float SPX = 0.0f;
    float SPY = 0.0f;
    float RAGE = 0.0f;
    float RDBH = 0.0f;
    float T1Age = 0.0f;
    float T2Age = 0.0f;
    float T1DBH = 0.0f;
    float T2DBH = 0.0f;
    float T1IBA = 0.0f;
    float T2IBA = 0.0f;
    float ISD = 0.0f;
    float STK = 0.0f;  // STK%: stocking in percent

    std::string_view Species() const { return {SPEC.data(), SPEC.size()}; }
};

// RECID and the 18 fields, in the order of an input line.
inline constexpr std::size_t kModelRecordValueCount = 19;

// The record's values that the models' ranges judge (model_range.h).
inline ModelRangeValues RangeValuesOf(const ModelRecord& r) {
    ModelRangeValues v;
    v.metric = r.MET == 'Y' || r.MET == 'y';
    v.natural = r.NAT == 'Y' || r.NAT == 'y';
    v.landCapClass = r.LC;
    v.stems = r.FREQ;
    v.spacingX = r.SPX;
    v.spacingY = r.SPY;
    v.rotationAge = r.RAGE;
    v.rotationDbh = r.RDBH;
    v.t1Age = r.T1Age;
    v.t2Age = r.T2Age;
    v.t1Dbh = r.T1DBH;
    v.t2Dbh = r.T2DBH;
    v.t1Removal = r.T1IBA;
    v.t2Removal = r.T2IBA;
    v.precommercialSpacing = r.ISD;
    v.stocking = r.STK;
    return v;
}

}  // namespace kvr
