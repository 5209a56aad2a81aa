#include "thinning_response.h"

#include <cmath>

namespace kvr::softwood {
namespace {

constexpr float kBreastHeight = 4.5f;  // ft

}  // namespace

void adjust(float& DBH, float& BA, float& FREQ, float& M, float T1IBA, float T2IBA, int ITRT,
            float ISD, float& SP, char NAT) {
    float P = 0.0f;
    float G = 0.5f;
    if (T1IBA > 0.0f && ITRT == kTreatment1Applied) {
        P = T1IBA;
        if (NAT == 'Y') G = 1.0f;
    } else if (T2IBA > 0.0f && ITRT == kTreatment2Applied) {
        P = T2IBA;
    } else {
        if (ISD == 0.0f) return;  // no removal and no spacing: nothing to thin to
        FREQ = 43560.0f / (ISD * ISD);
        DBH = DBH + 0.5f * (0.0597f * DBH * ISD + 0.218f);
        BA = 0.005454f * (DBH * DBH) * FREQ;
        SP = ISD;
        return;
    }
    BA = BA * (100.0f - P) / 100.0f;
    DBH = DBH + G * (0.00437f * DBH * P + 0.25f);
    // The thinned stand's mean height falls below breast height when the stand is barely
    // above it (and below 0 when a second thinning follows at once): it keeps breast height
    // then, or its own height where that is lower.
    const float thinnedM = 1.063977f * M - 3.497963f + 0.075f * P;
    M = thinnedM < kBreastHeight ? std::fmin(M, kBreastHeight) : thinnedM;
    FREQ = BA / (0.005454f * (DBH * DBH));
    // A stand without stems (a plantation without a frequency or a usable spacing) keeps its
    // spacing: none would be endless, and so would the growth it gives.
    if (FREQ > 0.0f) SP = std::sqrt(43560.0f / FREQ);
}

void metrin(float& SIB, float& FREQ, float& SPX, float& SPY, float& RDBH, float& T1DBH,
            float& T2DBH, float& ISD) {
    SIB = SIB * 3.28084f;
    FREQ = FREQ / 2.471f;
    SPX = SPX * 3.28084f;
    SPY = SPY * 3.28084f;
    RDBH = RDBH / 2.54f;
    T1DBH = T1DBH / 2.54f;
    T2DBH = T2DBH / 2.54f;
    ISD = ISD * 3.28084f;
}

void mtrout(ResultTable& rept) {
    for (YieldRowValues& row : rept) {
        if (row[kSage] == 0.0f) continue;
        for (std::size_t c = kTdbh; c <= kSdbh; ++c) row[c] = row[c] * 2.54f;
        for (std::size_t c = kTba; c <= kSba; ++c) row[c] = row[c] * 0.229568f;
        for (std::size_t c = kTf; c <= kSf; ++c) row[c] = row[c] * 2.47105f;
        for (std::size_t c = kTh; c <= kSh; ++c) row[c] = row[c] * 0.3048f;
    }
}

}  // namespace kvr::softwood
