/*
 * Checks the softwood thinning response, unit conversions and stand volumes against numbers worked
 * by hand. Each thinning case goes through Thinned, which hands every Stand field to adjust by
 * reference and returns the changed copy, so each case starts from fresh inputs. The conversion
 * test runs metrin on scalar inputs and mtrout on a ResultTable. The volume tests call volume with
 * species codes that FindVolumeSpecies also resolves.
 */
#include "stand_volume.h"
#include "thinning_response.h"
#include "yield_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kvr::softwood {
namespace {

struct Stand {
    float DBH, BA, FREQ, M, SP;
};

// The stand is taken by value, so adjust's in-place writes land only on the returned copy.
Stand Thinned(Stand s, float T1IBA, float T2IBA, int ITRT, float ISD, char NAT) {
    adjust(s.DBH, s.BA, s.FREQ, s.M, T1IBA, T2IBA, ITRT, ISD, s.SP, NAT);
    return s;
}

TEST(Adjust, CommercialThinningOfANaturalStand) {
    // BA loses the 30 percent in T1IBA: 150 × 0.7 = 105. DBH gains 0.00437 × 6 × 30 + 0.25 =
    // 1.0366, giving 7.0366. FREQ then satisfies BA = 0.005454 × DBH² × FREQ: 105 / (0.005454 ×
    // 7.0366²) ≈ 388.8.
    const Stand s = Thinned({6.0f, 150.0f, 700.0f, 40.0f, 8.0f}, 30.0f, 0.0f, 1, 0.0f, 'Y');
    EXPECT_FLOAT_EQ(s.BA, 105.0f);
    EXPECT_NEAR(s.DBH, 7.0366f, 1e-4f);
    EXPECT_NEAR(s.M, 41.31f, 2e-3f);
    EXPECT_NEAR(s.FREQ, 388.8f, 0.05f);
    EXPECT_NEAR(s.SP, 10.58f, 0.005f);
}

TEST(Adjust, PlantationsGrowHalfTheDiameterAndTheSecondThinningUsesT2IBA) {
    const Stand p = Thinned({6.0f, 150.0f, 700.0f, 40.0f, 8.0f}, 30.0f, 0.0f, 1, 0.0f, 'N');
    // The same inputs with 'N' add half of the natural case's 1.0366 gain: 6 + 0.5183.
    EXPECT_NEAR(p.DBH, 6.5183f, 1e-4f);
    // With ITRT 3 the removal comes from T2IBA: 150 × 0.6 = 90. The gain is halved here too: 6 +
    // 0.5 × (1.0488 + 0.25) ≈ 6.6494.
    const Stand second = Thinned({6.0f, 150.0f, 700.0f, 40.0f, 8.0f}, 30.0f, 40.0f, 3, 0.0f, 'Y');
    EXPECT_FLOAT_EQ(second.BA, 90.0f);
    EXPECT_NEAR(second.DBH, 6.0f + 0.5f * (0.00437f * 6 * 40 + 0.25f), 1e-5f);
}

TEST(Adjust, PrecommercialThinningToASpacing) {
    // With no T1IBA removal and a spacing of 8, SP becomes 8 and FREQ 680.625, so FREQ × SP² =
    // 43560. In the first test 388.8 × 10.58² gives about the same product. DBH uses other
    // coefficients, 2 + 0.5 × (0.955 + 0.218) ≈ 2.587, and BA is rebuilt from that DBH.
    const Stand s = Thinned({2.0f, 30.0f, 2000.0f, 15.0f, 4.0f}, 0.0f, 0.0f, 1, 8.0f, 'Y');
    EXPECT_FLOAT_EQ(s.FREQ, 680.625f);
    EXPECT_EQ(s.SP, 8.0f);
    EXPECT_EQ(s.M, 15.0f);
    EXPECT_NEAR(s.DBH, 2.0f + 0.5f * (0.0597f * 2 * 8 + 0.218f), 1e-5f);
    EXPECT_NEAR(s.BA, 0.005454f * s.DBH * s.DBH * 680.625f, 1e-3f);
}

TEST(Adjust, NoRemovalAndNoSpacingLeavesTheStandAsItIs) {
    const Stand before{7.0f, 120.0f, 450.0f, 45.0f, 9.8f};
    // T1IBA is ignored when ITRT is 3, and T2IBA and ISD are 0, so nothing is removed or respaced.
    const Stand s = Thinned(before, 25.0f, 0.0f, 3, 0.0f, 'N');
    EXPECT_EQ(s.DBH, before.DBH);
    EXPECT_EQ(s.BA, before.BA);
    EXPECT_EQ(s.FREQ, before.FREQ);
    EXPECT_EQ(s.SP, before.SP);
}

TEST(UnitConversion, EachDirectionKeepsItsOwnConstants) {
    float SIB = 15.38f, FREQ = 2471.0f, SPX = 2.0f, SPY = 3.0f, RDBH = 50.0f, T1DBH = 0.0f,
          T2DBH = 20.0f, ISD = 2.5f;
    // Each input is scaled by a fixed ratio: FREQ 2471 to 1000 (÷2.471), T2DBH and RDBH ÷2.54, SIB
    // and ISD ×3.2808. T1DBH at 0 stays 0.
    metrin(SIB, FREQ, SPX, SPY, RDBH, T1DBH, T2DBH, ISD);
    EXPECT_NEAR(SIB, 50.459f, 1e-3f);
    EXPECT_FLOAT_EQ(FREQ, 1000.0f);
    EXPECT_NEAR(T2DBH, 7.874f, 1e-3f);
    EXPECT_NEAR(RDBH, 19.685f, 1e-3f);
    EXPECT_NEAR(ISD, 8.2021f, 1e-4f);

    ResultTable rept{};
    rept[0][0] = 10.0f;
    rept[0][7] = 404.7f;   // TF
    rept[0][1] = 10.0f;    // TDBH
    rept[0][4] = 100.0f;   // TBA
    rept[0][10] = 100.0f;  // TH
    rept[0][13] = 123.0f;  // TVOL stays
    rept[1][7] = 404.7f;   // no SAGE: not a stored row
    // Only rows with a nonzero column 0 are converted: TDBH ×2.54, TH ×0.3048, TBA ×0.229568, TVOL
    // untouched. TF is compared through its printed 0-decimal field rather than as a float.
    mtrout(rept);
    std::string tf(12, ' ');
    WriteFixedField(tf.data(), rept[0][7], 12, 0);
    EXPECT_EQ(tf, "       1000.");
    EXPECT_FLOAT_EQ(rept[0][1], 25.4f);
    EXPECT_FLOAT_EQ(rept[0][4], 22.9568f);
    EXPECT_FLOAT_EQ(rept[0][10], 30.48f);
    EXPECT_EQ(rept[0][13], 123.0f);
    EXPECT_EQ(rept[1][7], 404.7f);
}

TEST(Volume, MerchantableAndSawlogVolumesOnlyWithTheirMeanTree) {
    float TVOL = 0.0f, MVOL = 7.0f, SVOL = 9.0f;
    // With zeros where the merchantable and sawlog mean tree would go, MVOL and SVOL are not
    // written and keep 7 and 9.
    volume(5.0f, 40.0f, 800.0f, TVOL, 0.0f, 45.0f, 0.0f, MVOL, 6.0f, 0.0f, 100.0f, SVOL, "WS", 1.0f, 'N');
    EXPECT_GT(TVOL, 0.0f);
    EXPECT_EQ(MVOL, 7.0f);
    EXPECT_EQ(SVOL, 9.0f);
    // A mean tree barely above the sawlog top gives 0, never a negative volume.
    volume(5.0f, 40.0f, 800.0f, TVOL, 4.1f, 45.0f, 300.0f, MVOL, 4.05f, 46.0f, 100.0f, SVOL, "WS", 1.0f, 'N');
    EXPECT_EQ(SVOL, 0.0f);
    EXPECT_GT(MVOL, 0.0f);
    volume(5.0f, 40.0f, 800.0f, TVOL, 2.95f, 45.0f, 300.0f, MVOL, 0.0f, 0.0f, 0.0f, SVOL, "WS", 1.0f, 'Y');
    EXPECT_EQ(MVOL, 0.0f);
}

TEST(Volume, MetricAndImperialDifferByTheBarkTermAndStockingScales) {
    for (const char* code : {"WP", "RP", "BS", "RS", "WS", "NS", "BF", "EH"}) {
        const VolumeSpecies* s = FindVolumeSpecies(code);
        ASSERT_NE(s, nullptr);
        float ti = 0, mi = 0, si = 0, tm = 0, mm = 0, sm = 0;
        volume(8.0f, 50.0f, 400.0f, ti, 8.5f, 52.0f, 350.0f, mi, 9.5f, 53.0f, 250.0f, si, code, 1.0f, 'N');
        volume(8.0f, 50.0f, 400.0f, tm, 8.5f, 52.0f, 350.0f, mm, 9.5f, 53.0f, 250.0f, sm, code, 1.0f, 'Y');
        const float K = 1.0f - 0.04365f * s->B;
        // For every species, the metric total over the imperial total is 0.06997 × K², where K = 1
        // − 0.04365 × B.
        EXPECT_NEAR(tm / (ti * 0.06997f), K * K, 2e-4f) << code;
        float th = 0, mh = 0, sh = 0;
        volume(8.0f, 50.0f, 400.0f, th, 8.5f, 52.0f, 350.0f, mh, 9.5f, 53.0f, 250.0f, sh, code, 0.5f, 'N');
        EXPECT_EQ(th, ti * 0.5f);
        EXPECT_EQ(mh, mi * 0.5f);
        EXPECT_EQ(sh, si * 0.5f);
    }
    EXPECT_NEAR(std::pow(1.0f - 0.04365f * 0.155f, 2.0f), 0.9865f, 1e-4f);
    // Lookup is case-sensitive.
    EXPECT_EQ(FindVolumeSpecies("ws"), nullptr);
    float t = 5.0f, m = 5.0f, s = 5.0f;
    // An unknown code writes 0 to all three outputs instead of leaving the 5s.
    volume(8.0f, 50.0f, 400.0f, t, 8.5f, 52.0f, 350.0f, m, 9.5f, 53.0f, 250.0f, s, "XX", 1.0f, 'N');
    EXPECT_EQ(t + m + s, 0.0f);
}

}  // namespace
}  // namespace kvr::softwood
