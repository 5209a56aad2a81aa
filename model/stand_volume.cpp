/*
 * Finds a species' coefficients by its code and gives total, merchantable and sawlog stand volumes
 * from each part's mean DBH, height and stems. A metric record converts its inputs to cm, m and
 * stems per ha, and uses the species' own X1 to X3 part factors. An imperial record uses only C1
 * and C2 from the species, with fixed part factors. Each part factor is a quadratic in R, a
 * squared diameter ratio adjusted by height, and a negative part volume becomes 0.
 */
#include "stand_volume.h"

namespace kvr::softwood {
namespace {

// Each row holds the code and then B, C1, C2, X1, X2 and X3, as volume() reads them.
constexpr VolumeSpecies kSpecies[] = {
    {"WP", 0.184f, 0.691f, 363.676f, 0.9735f, -0.2348f, -0.7378f},
    {"RP", 0.151f, 0.71f, 355.623f, 0.9672f, -0.0393f, -1.0523f},
    {"BS", 0.164f, 1.588f, 333.364f, 0.9526f, -0.1027f, -0.8199f},
    {"RS", 0.169f, 1.226f, 315.832f, 0.9644f, -0.0995f, -0.7658f},
    {"WS", 0.176f, 1.44f, 342.175f, 0.9611f, -0.2456f, -0.6801f},
    {"NS", 0.118f, 0.694f, 343.896f, 0.9658f, -0.1278f, -0.8108f},
    {"BF", 0.152f, 2.139f, 301.634f, 0.9352f, -0.0395f, -0.8147f},
    {"EH", 0.155f, 1.112f, 350.092f, 0.9645f, -0.1616f, -0.7945f},
};

float Square(float x) { return x * x; }

}  // namespace

const VolumeSpecies* FindVolumeSpecies(std::string_view code) {
    for (const VolumeSpecies& s : kSpecies) {
        // An exact, case-sensitive match; the first row with the code wins.
        if (code == s.code) return &s;
    }
    return nullptr;
}

void volume(float TDBH, float TH, float TF, float& TVOL, float MDBH, float MH, float MF,
            float& MVOL, float SDBH, float SH, float SF, float& SVOL, std::string_view SPEC,
            float STK, char MET) {
    const VolumeSpecies* s = FindVolumeSpecies(SPEC);
    if (s == nullptr) {
        TVOL = 0.0f;
        // The part volumes are zeroed only where they would have been computed; otherwise they
        // keep the caller's values, as for a known species.
        if (MH > 0.0f && MDBH > 0.0f) MVOL = 0.0f;
        if (SH > 0.0f && SDBH > 0.0f) SVOL = 0.0f;
        return;
    }
    if (MET == 'Y') {
        const float td = TDBH * 2.54f, md = MDBH * 2.54f, sd = SDBH * 2.54f;
        const float th = TH * 0.3048f, mh = MH * 0.3048f, sh = SH * 0.3048f;
        const float tf = TF * 2.47105f, mf = MF * 2.47105f, sf = SF * 2.47105f;
        // K shrinks the diameter by the species' B; for example, B 0.184 gives K = 1 - 0.00803,
        // about 0.99197.
        const float K = 1.0f - 0.04365f * s->B;
        auto V = [&](float D, float H) {
            return 0.0043891f * Square(D) * Square(K) / (s->C1 + 0.3048f * s->C2 / H);
        };
        TVOL = V(td, th) * tf * STK;
        if (mh > 0.0f && md > 0.0f) {
            // For example, md 20 cm, K 1 and mh 15 m give (0.381)^2 × 1.01, so R is about 0.1466.
            const float R = Square(7.62f / (md * K)) * (1.0f + 0.15f / mh);
            const float v = V(md, mh) * mf * (s->X1 + s->X2 * R + s->X3 * Square(R)) * STK;
            MVOL = v < 0.0f ? 0.0f : v;
        }
        if (sh > 0.0f && sd > 0.0f) {
            const float R = Square(10.16f / (sd * K)) * (1.0f + 0.15f / sh);
            const float v = V(sd, sh) * sf * (s->X1 + s->X2 * R + s->X3 * Square(R)) * STK;
            SVOL = v < 0.0f ? 0.0f : v;
        }
        return;
    }
    // Only C1 and C2 come from the species here; the part factors below are the same for every
    // species.
    auto V = [&](float D, float H) { return Square(D) / (s->C2 / H + s->C1); };
    TVOL = V(TDBH, TH) * TF * STK;
    if (MH > 0.0f && MDBH > 0.0f) {
        // For example, MDBH 6 in and MH 40 ft give R = 0.25 × 1.0125 = 0.2531, and a factor of
        // 0.9604 - 0.0420 - 0.0504, about 0.868.
        const float R = Square(3.0f / MDBH) * (1.0f + 0.5f / MH);
        const float v = V(MDBH, MH) * MF * (0.9604f - 0.166f * R - 0.7868f * Square(R)) * STK;
        // A negative factor, where R is large for small trees, would give negative volume, so it
        // is held at 0.
        MVOL = v < 0.0f ? 0.0f : v;
    }
    if (SH > 0.0f && SDBH > 0.0f) {
        const float R = Square(4.0f / SDBH) * (1.0f + 0.5f / SH);
        const float v = V(SDBH, SH) * SF * (5.316f - 1.5928f * R - 4.3747f * Square(R)) * STK;
        SVOL = v < 0.0f ? 0.0f : v;
    }
}

}  // namespace kvr::softwood
