/*
 * Single-precision equations of the softwood stand model. They give years to breast height from
 * site index, heights, diameters, stem frequencies and basal areas, split into merchantable and
 * sawlog parts. Each is a closed polynomial or exponential form. Terms with a double-precision
 * exponent are carried in double. height keeps cached per-thread terms for the last site index it
 * saw.
 */
#include "stand_equations.h"

#include <cmath>
#include <limits>

namespace kvr::softwood {
namespace {

// x**n for the whole exponents of the equations, multiplied in the order a Fortran compiler
// expands them (x**5 = x**2 * x**3, x**10 = x**5 * x**5, ...).
float Pow(float x, int n) {
    // Exponents outside 1 to 10 give 1. The grouping of the products fixes how each power is
    // rounded.
    switch (n) {
    case 1: return x;
    case 2: return x * x;
    case 3: return x * Pow(x, 2);
    case 4: return Pow(x, 2) * Pow(x, 2);
    case 5: return Pow(x, 2) * Pow(x, 3);
    case 6: return Pow(x, 3) * Pow(x, 3);
    case 7: return Pow(x, 3) * Pow(x, 4);
    case 8: return Pow(x, 4) * Pow(x, 4);
    case 9: return Pow(x, 3) * Pow(x, 6);
    case 10: return Pow(x, 5) * Pow(x, 5);
    default: return 1.0f;
    }
}

// Single-precision value raised to a double-precision exponent: the power is taken in
// double, as are the operations it takes part in.
double PowDouble(float x, double exponent) { return std::pow(static_cast<double>(x), exponent); }

}  // namespace

float YearsToBreastHeight(float S) {
    // For example, S = 60 gives 44.07021 - 98.1336 + 79.92 - 21.8132, about 4.04 years.
    return 44.07021f - 1.63556f * S + 0.0222f * Pow(S, 2) - 0.000100987f * Pow(S, 3);
}

float MeanHeight(float H) { return 0.861959f * H - 1.466091f + 0.00108537f * Pow(H, 2); }

float height(float SI, float A) {
    // At 2 years or less the height is 0; the softwood driver steps its start age on while it gets
    // 0.
    if (A <= 2.0f) return 0.0f;
    // k and P1 depend on the site index alone and a stand keeps its site index, so they are
    // kept for the last one (the same values, without two powers per call).
    thread_local float lastSI = std::numeric_limits<float>::quiet_NaN();
    thread_local float k = 0.0f;
    thread_local float P1 = 0.0f;
    // NaN never equals itself, so the first call on each thread computes k and P1.
    if (!(SI == lastSI)) {
        k = static_cast<float>(static_cast<double>(3.0635817f) * PowDouble(SI, -0.22858931));
        P1 = std::pow(1.0f - std::exp(-0.9535071f), k);
        lastSI = SI;
    }
    const float P2 = std::pow(1.0f - std::exp(-0.019070143f * A), k);
    // P2 / P1 scales the curve so that it nears 4.5 as A nears 0 and equals SI at A = 50, since
    // 0.019070143 * 50 is about 0.9535.
    return 4.5f + (SI - 4.5f) * P2 / P1;
}

float tdiam(float M) {
    // The polynomial is in the height above 4.5, so M = 4.5 gives 0.286385.
    const float x = M - 4.5f;
    return 0.286385f + 0.134989f * x - 0.00137156f * Pow(x, 2) + 5.46409e-05f * Pow(x, 3) -
           8.20707e-07f * Pow(x, 4) + 7.24082e-09f * Pow(x, 5) - 3.72075e-11f * Pow(x, 6) +
           1.02997e-13f * Pow(x, 7) - 1.18654e-16f * Pow(x, 8);
}

float totdbh(float SI, float A, float S) {
    // scale is the diameter the curve approaches as A grows; at A = 0 the curve term is 0 and the
    // result is 0.016384.
    const float scale = 1.057711f * (0.9638605f * S + 0.0632495f * SI - 0.17926413f);
    const double curve = PowDouble(1.0f - std::exp(-0.029174192f * A), 0.7892032);
    return static_cast<float>(static_cast<double>(scale) * curve + static_cast<double>(0.016384f));
}

float frebha(float D, float SI, float S) {
    // Inverts totdbh, solving for the age at which diameter D is reached; a D that no finite age
    // reaches gets kCurveLimitAge.
    const float y = (D - 0.016384f) / 1.057711f;
    if (!(y > 0.0f)) return 0.0f;  // at or below the curve's start
    const float limit = 0.9638605f * S + 0.0632495f * SI - 0.17926413f;
    if (!(limit > 0.0f)) return kCurveLimitAge;
    const float z = std::pow(y / limit, 1.0f / 0.7892032f);
    if (!(z < 1.0f)) return kCurveLimitAge;
    return std::fmin(-std::log(1.0f - z) / 0.029174192f, kCurveLimitAge);
}

float totfrq(float& N, float D, float BA, char NAT) {
    // With no stems given, N is derived from the basal area per stem and written back to the
    // caller's N.
    if (N == 0.0f) {
        const float perStem = 0.005454f * Pow(D, 2);
        N = perStem == 0.0f ? 0.0f : BA / perStem;
    }
    const float logD = std::log10(D);
    float line = std::pow(10.0f, 4.4830728f - 1.8340673f * logD);
    // When NAT is not 'Y', this line is averaged with a second one; the smaller of N and the line
    // is returned.
    if (NAT != 'Y') line = (line + std::pow(10.0f, 4.62277f - 1.87401f * logD)) / 2.0f;
    return N <= line ? N : line;
}

float tbarea(float D, float N) { return 0.005454f * Pow(D, 2) * N; }

float mbarea(float D, float BA) {
    float f;
    // f is the merchantable share of basal area: 1 from 8 up, 0 at 2.8 or below, and a polynomial
    // in between capped at 1, with values under 0.05 set to 0.
    if (D >= 8.0f) {
        f = 1.0f;
    } else if (D <= 2.8f) {
        f = 0.0f;
    } else {
        f = 0.71839464f * D - 0.82932657f - 0.10184704f * Pow(D, 2) + 0.005486824f * Pow(D, 3) -
            6.6210905e-06f * Pow(D, 5);
        if (f > 1.0f) f = 1.0f;
        if (f < 0.05f) f = 0.0f;
    }
    const float MBA = f * BA;
    // Merchantable basal area below 1 counts as none.
    return MBA < 1.0f ? 0.0f : MBA;
}

float merdbh(float D, float R) {
    float MD;
    if (R >= 1.0f) {
        MD = D;
    } else if (R <= 0.0f) {
        MD = 0.0f;
    } else if (D >= 8.0f) {
        MD = D;
    } else if (D <= 1.0f) {
        MD = 0.0f;
    } else {
        MD = 0.30615577f * D + 3.0746534f + 0.040103104f * Pow(D, 2);
    }
    return MD < 3.6f ? 0.0f : MD;
}

float merfrq(float N, float MD, float MBA) {
    // Stems of diameter MD that make up MBA, never more than N.
    const float MF = MD == 0.0f ? 0.0f : MBA / (0.005454f * Pow(MD, 2));
    return MF > N ? N : MF;
}

float bbarea(float MBA, float MF, float MD) {
    float f = 0.0f;
    if (MBA > 0.0f && MF > 0.0f) {
        // Computed only when there are merchantable basal area and stems; SBA is then clamped to
        // the range 0 to MBA.
        f = 1.0794209f + 21281.691f / Pow(MD, 6) - 6064.063f / Pow(MD, 5) - 394809.0f / Pow(MD, 10) -
            0.00050860475f * Pow(MD, 2) + 1.1016046e-11f * Pow(MD, 9) - 8.8421414e-13f * Pow(MD, 10);
    }
    float SBA = f * MBA;
    if (SBA > MBA) SBA = MBA;
    if (SBA < 0.0f) SBA = 0.0f;
    return SBA;
}

float brddbh(float MD, float SBA) {
    float r;
    if (MD >= 10.0f) {
        r = MD;
    } else if (MD == 0.0f) {
        r = 0.0f;
    } else {
        // From the double-precision term on, the sum is taken in double.
        const float head = 7.0903535f / MD - 8.520468f - 1.2249943e-20f * Pow(MD, 10);
        // From the tenth-root term on, the sum is carried in double and narrowed once before it is
        // multiplied by MD.
        double g = static_cast<double>(head) + static_cast<double>(7.6542125f) * PowDouble(MD, 0.1);
        g -= static_cast<double>(0.2563372f * std::sqrt(MD));
        g -= static_cast<double>(493.03613f / Pow(MD, 6));
        g += static_cast<double>(55803.496f / Pow(MD, 10));
        r = MD * static_cast<float>(g);
    }
    // A result of 5.6 or less, or no sawlog area, gives 0; a result below MD then falls back to MD
    // when MD is at least 5.6.
    if (SBA <= 0.0f || r <= 5.6f) r = 0.0f;
    if (r < MD) return MD < 5.6f ? 0.0f : MD;
    return r;
}

float brdfrq(float MD, float MF, float SD, float SBA) {
    float SF;
    if (MD >= 10.0f) {
        SF = MF;
    } else if (SD <= 5.0f) {
        SF = 0.0f;
    } else {
        // SD at or below 5 gives no sawlog stems; the count is capped at MF.
        SF = SBA / (0.005454f * Pow(SD, 2));
    }
    return SF > MF ? MF : SF;
}

float mbamfn(float D, float BA) {
    float f = 0.0f;
    if (D >= 2.8f) {
        // f rises from about 0.32 at D = 2.8 towards 1.
        f = 1.0f - std::exp(-0.94928664f * (D - 2.4f));
        if (f < 0.0f) f = 0.0f;
    }
    const float MBA = f * BA;
    return MBA < 1.0f ? 0.0f : MBA;
}

float mfrmfn(float N, float D, float MBA) {
    float f = 0.0f;
    if (D >= 2.8f) f = static_cast<float>(PowDouble(1.0f - std::exp(-0.5057374f * (D - 2.4f)), 1.2726462));
    return MBA < 1.0f ? 0.0f : f * N;
}

float bbamfn(float MD, float MBA) {
    const float f = 1.0f - std::exp(-0.6377721f * (MD - 4.36849f));
    // MD at or below 4.5 gives 0 even where f is positive.
    if (f < 0.0f || MD <= 4.5f) return 0.0f;
    return f * MBA;
}

float bfrmfn(float MD, float MF) {
    float f = 0.0f;
    if (MD > 4.5f) {
        f = 1.0f - std::exp(-0.39510268f * (MD - 4.4257116f));
        if (f < 0.0f) f = 0.0f;
    }
    return f * MF;
}

float merhgt(float M, float R) {
    // R of exactly 1, or M above 80, keeps M; otherwise the result is never below M.
    if (R == 1.0f || M > 80.0f) return M;
    if (R == 0.0f) return 0.0f;
    const float r = 1.4316388f * M - 15.277829f - 0.5358445f * M * R + 185.70383f * Pow(R, 4) +
                    4.6086743e-08f * Pow(M / R, 3) - 134.91888f * Pow(R, 5) - 68.7539f * Pow(R, 2) +
                    31.713797f * std::sqrt(R) + 0.030025568f * M / R;
    if (r == 0.0f) return 0.0f;
    return r < M ? M : r;
}

float brdhgt(float MH, float MBA, float SBA) {
    // R is the sawlog share of the merchantable basal area; a result below MH, or MH above 80,
    // returns MH.
    const float R = MBA <= 0.0f ? 0.0f : SBA / MBA;
    if (R <= 0.0f) return 0.0f;
    if (R >= 1.0f) return MH;
    float r = 0.0f;
    if (MH != 0.0f) {
        r = 9.370929f + 0.04620622f * Pow(MH, 2) - 0.0007492148f * Pow(MH, 3) +
            4.002896e-06f * Pow(MH, 4) - 2.8348875f * R - 3.1858711f * Pow(R, 5);
    }
    return (r < MH || MH > 80.0f) ? MH : r;
}

}  // namespace kvr::softwood
