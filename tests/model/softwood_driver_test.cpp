/*
 * Tests how NormaliseRecord turns a record as KVR writes it into a NormalisedStand: the start
 * stage and rotation limits, the site index taken from the class, plantation stems and spacing,
 * natural-stand density, and when treatment 1 is kept. KvrRecord is the baseline natural stand and
 * Plantation turns it into a plantation. Each test changes one or two fields of that baseline and
 * checks the normalised record and its flags.
 */
#include "softwood_driver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kvr::softwood {
namespace {

// An imperial natural White Spruce stand on class 5, rotation age 60, as KVR writes it.
ModelRecord KvrRecord() {
    ModelRecord r;
    r.MET = 'N';
    r.NAT = 'Y';
    r.SPEC = {'W', 'S'};
    r.LC = 5;
    r.FREQ = 1.0f;
    r.RAGE = 60.0f;
    r.STK = 100.0f;
    return r;
}

// MET defaults to 'N', so callers get imperial units unless they pass 'Y'.
ModelRecord Plantation(float FREQ, float SPX, float SPY, char MET = 'N') {
    ModelRecord r = KvrRecord();
    r.NAT = 'N';
    r.MET = MET;
    r.FREQ = FREQ;
    r.SPX = SPX;
    r.SPY = SPY;
    return r;
}

// Each case has RAGE in, then the expected stage, RAGE and RDBH. An RDBH of 0 becomes 20
// (imperial) or 50 (metric) only while RAGE is set. RAGE 0 becomes 120 and leaves RDBH at 0. A
// rotation of 62 starts at stage 2 and one of 150 at stage 30. A huge negative RAGE is kept as it
// is, at stage 5.
TEST(Normalise, StartAgeAndRotationLimits) {
    struct Case {
        float RAGE, stage, rage, rdbh;
        char MET;
    } cases[] = {
        {60.0f, 5.0f, 60.0f, 20.0f, 'N'},  {62.0f, 2.0f, 62.0f, 20.0f, 'N'},
        {150.0f, 30.0f, 150.0f, 20.0f, 'N'}, {0.0f, 5.0f, 120.0f, 0.0f, 'N'},
        {60.0f, 5.0f, 60.0f, 50.0f, 'Y'},  {-1e30f, 5.0f, -1e30f, 20.0f, 'N'},
    };
    for (const Case& c : cases) {
        ModelRecord r = Plantation(680.0f, 0.0f, 0.0f, c.MET);
        r.RAGE = c.RAGE;
        const NormalisedStand n = NormaliseRecord(r);
        EXPECT_EQ(n.stage, c.stage) << c.RAGE;
        EXPECT_EQ(n.record.RAGE, c.rage);
        EXPECT_EQ(n.record.RDBH, c.rdbh);
    }
}

// A SIB of 0 takes the site index from the class, and lower-case 'y' counts as metric. Classes 0,
// 14 and 15 with SIB 0 give no site index. The known upper limits are 105 imperial and 32 metric:
// 106 and 32.5 are refused but still kept in SIB.
TEST(Normalise, SiteIndexFromTheClass) {
    struct Case {
        char MET;
        int LC;
        float SIB, expected;
        bool known;
    } cases[] = {
        {'Y', 5, 0.0f, 15.38f, true},   {'N', 5, 0.0f, 50.45f, true},
        {'N', 0, -3.7f, 38.98f, true},  {'y', 13, 0.0f, 28.06f, true},
        {'N', 7, 58.0f, 58.0f, true},   {'N', 0, 0.0f, 0.0f, false},
        {'N', 14, 0.0f, 0.0f, false},   {'Y', 15, 0.0f, 0.0f, false},
        {'N', 16, 0.0f, -16.0f, false}, {'N', 0, -400.0f, -400.0f, false},
        // A site index beyond the curves (its years to breast height not positive) is none.
        {'N', -2147483647 - 1, 0.0f, 2147483648.0f, false},
        {'N', 0, 105.0f, 105.0f, true},  {'N', 0, 106.0f, 106.0f, false},
        {'Y', 0, 32.0f, 32.0f, true},    {'Y', 0, 32.5f, 32.5f, false},
    };
    for (const Case& c : cases) {
        ModelRecord r = KvrRecord();
        r.MET = c.MET;
        r.LC = c.LC;
        r.SIB = c.SIB;
        const NormalisedStand n = NormaliseRecord(r);
        EXPECT_EQ(n.record.SIB, c.expected) << c.LC << " " << c.SIB;
        EXPECT_EQ(n.siteKnown, c.known) << c.LC << " " << c.SIB;
    }
}

// A plantation's spacing is made square from its stem count: 680 stems with a 3 by 5 spacing
// becomes about 8.004 by 8.004. A stem count of 0 is derived only from a square, nonzero spacing:
// 8 by 8 gives 43560/64 = 680.625. Any other spacing leaves FREQ at 0 and sets stemsMissing. For a
// metric plantation, the metres are converted to feet and the stems per acre are scaled by 2.47.
TEST(Normalise, PlantationStemsAndSpacing) {
    NormalisedStand n = NormaliseRecord(Plantation(680.0f, 3.0f, 5.0f));
    EXPECT_NEAR(n.record.SPX, 8.004f, 5e-4f);
    EXPECT_EQ(n.record.SPY, n.record.SPX);
    n = NormaliseRecord(Plantation(2500.0f, 0.0f, 0.0f, 'Y'));
    EXPECT_NEAR(n.record.SPX, 2.000f, 5e-4f);
    n = NormaliseRecord(Plantation(0.0f, 8.0f, 8.0f));
    EXPECT_EQ(n.record.FREQ, 680.625f);
    EXPECT_FALSE(n.stemsMissing);
    for (auto [x, y] : {std::pair{8.0f, 3.0f}, {3.0f, 8.0f}, {0.0f, 8.0f}, {8.0f, 0.0f}}) {
        n = NormaliseRecord(Plantation(0.0f, x, y));
        EXPECT_TRUE(n.stemsMissing) << x << " " << y;
        EXPECT_EQ(n.record.FREQ, 0.0f);
    }
    n = NormaliseRecord(Plantation(0.0f, 2.5f, 2.0f, 'Y'));
    EXPECT_NEAR(n.record.FREQ, 43560.0f / (2.5f * 3.28084f * 2.0f * 3.28084f) * 2.47f, 0.01f);
}

// A natural stand ignores the FREQ, SPX and SPY it is given. Its density is derived, and its
// spacing is the square root of 43560 over the derived stems.
TEST(Normalise, NaturalStandsDeriveTheirDensity) {
    ModelRecord a = KvrRecord();
    ModelRecord b = KvrRecord();
    b.FREQ = 5000.0f;
    b.SPX = 3.0f;
    b.SPY = 9.0f;
    const NormalisedStand na = NormaliseRecord(a);
    const NormalisedStand nb = NormaliseRecord(b);
    EXPECT_EQ(na.record.FREQ, nb.record.FREQ);
    EXPECT_EQ(na.record.SPX, nb.record.SPX);
    EXPECT_GT(na.record.FREQ, 1000.0f);
    EXPECT_NEAR(na.record.SPX, std::sqrt(43560.0f / na.record.FREQ), 1e-4f);
    EXPECT_EQ(na.stage, 10.0f);  // breast-height age at 5 is 2 or less: 5 years later
    ModelRecord m = KvrRecord();
    m.MET = 'Y';
    const NormalisedStand nm = NormaliseRecord(m);
    EXPECT_NEAR(nm.record.FREQ, na.record.FREQ * 2.47f, na.record.FREQ * 5e-3f);  // 15.38 m is 50.459 ft
}

// A treatment-1 age or DBH with neither a removal (T1IBA) nor a spacing (ISD) is cleared. Once ISD
// is set, the treatment stays, and STK 100 comes back as a fraction of 1.
TEST(Normalise, TreatmentOneNeedsARemovalOrASpacing) {
    ModelRecord r = KvrRecord();
    r.T1Age = 30.0f;
    r.T1DBH = 6.0f;
    NormalisedStand n = NormaliseRecord(r);
    EXPECT_EQ(n.record.T1Age, 0.0f);
    EXPECT_EQ(n.record.T1DBH, 0.0f);
    r.ISD = 8.0f;
    n = NormaliseRecord(r);
    EXPECT_EQ(n.record.T1Age, 30.0f);
    EXPECT_EQ(n.STK, 1.0f);
}

}  // namespace
}  // namespace kvr::softwood
