#pragma once

// Stand volume from the three mean trees of a period (all, merchantable and sawlog trees),
// by Honer's equations, directly in the record's units: m3/ha for a metric record (MET 'Y'),
// ft3/acre and board feet per acre for an imperial one. Results are times the stocking.

#include <string_view>

namespace kvr::softwood {

struct VolumeSpecies {
    const char* code;
    float B, C1, C2, X1, X2, X3;
};

// The species row for a code, or nullptr for a code the model does not know.
const VolumeSpecies* FindVolumeSpecies(std::string_view code);

// TVOL is always set; MVOL only when MH and MDBH are above 0, SVOL only when SH and SDBH are;
// otherwise they keep the caller's value. An unknown species gives volumes of 0.
void volume(float TDBH, float TH, float TF, float& TVOL, float MDBH, float MH, float MF,
            float& MVOL, float SDBH, float SH, float SF, float& SVOL, std::string_view SPEC,
            float STK, char MET);

}  // namespace kvr::softwood
