/*
 * Tests the softwood stand equations against edge values and round trips. It checks that the site
 * curve passes through its anchors, that frebha inverts the plantation diameter curve totdbh and
 * stays finite beyond it, and that self-thinning by totfrq only ever removes stems. It also checks
 * the merchantable and sawlog part functions at their thresholds, and the breast-height years,
 * mean height and tdiam relations against the polynomials they are expected to follow.
 */
#include "stand_equations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvr::softwood {
namespace {

// The tolerance is relative to SI. Age 2 is the curve's zero point: just past it the height
// already exceeds 4.5, and the curve keeps rising between ages 30 and 35.
TEST(SiteCurve, PassesThroughTheSiteIndexAtAge50AndStartsAboveAge2) {
    for (float SI = 10.0f; SI <= 110.0f; SI += 7.5f) {
        EXPECT_NEAR(height(SI, 50.0f), SI, SI * 2e-6f) << SI;
        EXPECT_EQ(height(SI, 2.0f), 0.0f);
        EXPECT_GT(height(SI, 2.01f), 4.5f);
        EXPECT_LT(height(SI, 30.0f), height(SI, 35.0f));
    }
}

// frebha(D, SI, S) returns the age at which the curve reaches diameter D. Feeding it totdbh's
// result must give the age back within 0.2% for every combination.
TEST(PlantationDiameterCurve, FrebhaInvertsTotdbh) {
    for (float SI : {30.0f, 55.0f, 90.0f}) {
        for (float S : {6.0f, 8.0f, 12.0f}) {
            for (float A : {3.0f, 10.0f, 25.0f, 60.0f}) {
                EXPECT_NEAR(frebha(totdbh(SI, A, S), SI, S), A, A * 2e-3f) << SI << " " << S << " " << A;
            }
        }
    }
}

// A diameter above the curve's value at age 5000 yields the flat-end age kCurveLimitAge rather
// than NaN. The same happens on a curve with SI 1 and S 0.1 that never reaches 30. A very small
// diameter yields age 0, and a value just below the limit must still be finite.
TEST(PlantationDiameterCurve, FrebhaBeyondTheCurveIsTheFlatEndNotNaN) {
    const float limit = totdbh(50.0f, 5000.0f, 8.0f);
    EXPECT_EQ(frebha(limit + 1.0f, 50.0f, 8.0f), kCurveLimitAge);
    EXPECT_EQ(frebha(30.0f, 1.0f, 0.1f), kCurveLimitAge);  // a curve that never rises
    EXPECT_EQ(frebha(0.01f, 50.0f, 8.0f), 0.0f);
    EXPECT_TRUE(std::isfinite(frebha(std::nextafter(limit, 0.0f), 50.0f, 8.0f)));
}

// totfrq takes the stem count by reference and fills it in when it is 0. A count at or below the
// self-thinning line comes back unchanged, and 1e7 stems are cut to the line. A count of 0 is
// filled as basal area over 0.005454·D², and the returned count is the smaller of that and the
// line.
TEST(SelfThinning, NeverAddsStemsAndFillsZeroStemsFromBasalArea) {
    for (float D : {1.0f, 3.0f, 6.0f, 12.0f}) {
        for (char NAT : {'Y', 'N'}) {
            float few = 100.0f;
            EXPECT_EQ(totfrq(few, D, 50.0f, NAT), 100.0f);
            float many = 1e7f;
            const float line = totfrq(many, D, 50.0f, NAT);
            EXPECT_LT(line, 1e7f);
            float none = 0.0f;
            const float fitted = totfrq(none, D, 50.0f, NAT);
            EXPECT_FLOAT_EQ(none, 50.0f / (0.005454f * D * D));
            EXPECT_EQ(fitted, std::fmin(none, line));
        }
    }
    float none = 0.0f;
    EXPECT_EQ(totfrq(none, 0.0f, 0.0f, 'N'), 0.0f);  // no stems and no size: no 0/0
    // With SI 0 and D 1, a natural stand's line is exactly 10 to the power 4.4830728 stems.
    EXPECT_FLOAT_EQ(std::pow(10.0f, 4.4830728f), [] { float n = 1e9f; return totfrq(n, 1.0f, 0.0f, 'Y'); }());
}

// A tolerance of 0 demands the exact value. The cases pin each function's thresholds, such as the
// 2.8 in and 3.6 in diameters, 1 ft² of basal area, and a ratio R of 0 or 1.
TEST(MerchantableAndSawlogParts, EdgeValues) {
    struct Case {
        const char* what;
        float got, expected, tolerance;
    } cases[] = {
        {"mbarea at 2.8 in", mbarea(2.8f, 100.0f), 0.0f, 0.0f},
        {"mbarea at 8 in", mbarea(8.0f, 100.0f), 100.0f, 0.0f},
        {"mbarea below 1 ft2", mbarea(8.0f, 0.9f), 0.0f, 0.0f},
        {"mbamfn at 2.8 in", mbamfn(2.8f, 100.0f), 31.6f, 0.05f},
        {"mbamfn below 2.8 in", mbamfn(2.79f, 100.0f), 0.0f, 0.0f},
        {"merdbh below 3.6", merdbh(3.5f, 1.0f), 0.0f, 0.0f},
        {"merdbh all merchantable", merdbh(6.0f, 1.0f), 6.0f, 0.0f},
        {"merdbh none merchantable", merdbh(6.0f, 0.0f), 0.0f, 0.0f},
        {"merfrq at most N", merfrq(10.0f, 4.0f, 100.0f), 10.0f, 0.0f},
        {"merfrq without MD", merfrq(10.0f, 0.0f, 100.0f), 0.0f, 0.0f},
        {"bbarea without MF", bbarea(50.0f, 0.0f, 6.0f), 0.0f, 0.0f},
        {"brddbh at 12", brddbh(12.0f, 10.0f), 12.0f, 0.0f},
        {"brddbh at 6 without SBA", brddbh(6.0f, 0.0f), 6.0f, 0.0f},
        {"brddbh at 5 without SBA", brddbh(5.0f, 0.0f), 0.0f, 0.0f},
        {"brddbh at 0", brddbh(0.0f, 10.0f), 0.0f, 0.0f},
        {"brdfrq above 10", brdfrq(10.0f, 300.0f, 11.0f, 5.0f), 300.0f, 0.0f},
        {"brdfrq small SD", brdfrq(6.0f, 300.0f, 5.0f, 5.0f), 0.0f, 0.0f},
        {"brdhgt without MBA", brdhgt(40.0f, 0.0f, 10.0f), 0.0f, 0.0f},
        {"brdhgt SBA = MBA", brdhgt(40.0f, 30.0f, 30.0f), 40.0f, 0.0f},
        {"merhgt above 80", merhgt(85.0f, 0.3f), 85.0f, 0.0f},
        {"merhgt R 1", merhgt(40.0f, 1.0f), 40.0f, 0.0f},
        {"merhgt R 0", merhgt(40.0f, 0.0f), 0.0f, 0.0f},
        {"bbamfn small MD", bbamfn(4.5f, 100.0f), 0.0f, 0.0f},
        {"bfrmfn small MD", bfrmfn(4.5f, 100.0f), 0.0f, 0.0f},
        {"mfrmfn below 1 ft2", mfrmfn(500.0f, 6.0f, 0.5f), 0.0f, 0.0f},
        {"tbarea", tbarea(10.0f, 100.0f), 54.54f, 1e-4f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got, c.expected, c.tolerance) << c.what;
    // The sawlog basal area stays between 0 and the 50 ft² merchantable area for every mean
    // merchantable diameter from 3.6 to 30.
    for (float MD = 3.6f; MD < 30.0f; MD += 0.3f) {
        EXPECT_LE(bbarea(50.0f, 100.0f, MD), 50.0f);
        EXPECT_GE(bbarea(50.0f, 100.0f, MD), 0.0f);
    }
    // Never below the stand's own mean height.
    for (float R = 0.05f; R < 1.0f; R += 0.1f) {
        EXPECT_GE(merhgt(40.0f, R), 40.0f);
        EXPECT_GE(brdhgt(40.0f, 100.0f, 100.0f * R), 40.0f);
    }
}

// The expected values are the polynomials evaluated by hand: the years to breast height at SI 50
// as the sum of its four terms, and the mean height at 40 as a quadratic in 40.
TEST(StandRelations, BreastHeightYearsAndMeanHeight) {
    EXPECT_NEAR(YearsToBreastHeight(50.0f), 44.07021f - 81.778f + 55.5f - 12.623375f, 1e-3f);
    EXPECT_NEAR(MeanHeight(40.0f), 0.861959f * 40 - 1.466091f + 0.00108537f * 1600, 1e-4f);
    EXPECT_NEAR(tdiam(4.5f), 0.286385f, 1e-7f);
}

}  // namespace
}  // namespace kvr::softwood
