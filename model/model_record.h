#pragma once

// One stand as a growth model reads it from its input file: the record identifier and the
// 18 fields of a plot record, in the record's own unit system (metric when MET is 'Y').

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The longest rotation age either model takes: a table holds at most 25 five-year rows, the
// last ones from 120 years before the rotation age, and no row may lie beyond 125 years.
inline constexpr int kLongestRotationAge = 245;

// RECID and the 18 fields, in the order of an input line.
inline constexpr std::size_t kModelRecordValueCount = 19;

}  // namespace kvr
