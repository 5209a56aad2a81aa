/*
 * Runs whole stands through NormaliseRecord and modelx and checks the yield tables they produce.
 * MakeRecord builds a record from a species, class, rotation and treatment, converting inches and
 * feet for metric stands. Simulate normalises the record, grows it and keeps the row count.
 * CheckTable asserts the rules every normal table keeps and counts its thinning rows. One test
 * sweeps every combination of units, origin, species, class, rotation and treatment. The others
 * target treatment timing, the row limit, a plantation without stems, zero stocking and sites too
 * poor to start.
 */
#include "softwood_driver.h"
#include "stand_simulation.h"
#include "yield_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kvr::softwood {
namespace {

// stand holds the normalised input, table holds modelx's output, and rows is the table's row count
// when the run finished.
struct Simulated {
    NormalisedStand stand;
    StandTable table;
    std::size_t rows = 0;
};

// modelx receives copies of the record and stage, so s.stand keeps the normalised values that
// CheckTable compares the table's end against. A false result from modelx fails the calling test.
Simulated Simulate(const ModelRecord& record) {
    Simulated s;
    s.stand = NormaliseRecord(record);
    ModelRecord working = s.stand.record;
    float stage = s.stand.stage;
    EXPECT_TRUE(modelx(working, stage, s.stand.STK, s.table));
    s.rows = s.table.RowCount();
    return s;
}

// T1Age or T1DBH picks when treatment 1 comes, and T1IBA and T2IBA are the removals. ISD is the
// spacing of a precommercial thinning. Later tests pick entries by index: 0 none, 1 commercial by
// age, 2 commercial by DBH, 5 commercial twice.
struct Treatment {
    const char* name;
    float T1Age, T2Age, T1DBH, T1IBA, T2IBA, ISD;  // DBH in inches, ISD in feet
};

const Treatment kTreatments[] = {
    {"none", 0, 0, 0, 0, 0, 0},
    {"commercial by age", 30, 0, 0, 30, 0, 0},
    {"commercial by DBH", 0, 0, 6, 35, 0, 0},
    {"precommercial by age", 15, 0, 0, 0, 0, 7},
    {"precommercial by DBH", 0, 0, 2, 0, 0, 8},
    {"commercial twice", 30, 55, 0, 25, 40, 0},
    {"precommercial then commercial", 15, 45, 0, 0, 30, 8},
};

struct Rotation {
    const char* name;
    float RAGE, RDBH;  // RDBH in inches
};

// An RAGE of 0 with an RDBH rotates by diameter. 87 is a rotation age that is not a multiple of 5.
const Rotation kRotations[] = {{"age 60", 60, 0}, {"age 120", 120, 0}, {"DBH 10", 0, 10}, {"age 87", 87, 0}};

const char* kSpecies[] = {"WP", "RP", "BS", "RS", "WS", "NS", "BF", "EH"};

// Inches are multiplied by 2.54 and feet by 0.3048 for metric records. A natural stand gets FREQ
// 1, since its density is derived. A plantation gets 2500 stems per hectare or 1000 per acre.
ModelRecord MakeRecord(char MET, char NAT, const char* spec, int LC, float SIB, const Rotation& rot,
                       const Treatment& t, float STK) {
    const bool metric = MET == 'Y';
    const float in = metric ? 2.54f : 1.0f;
    const float ft = metric ? 0.3048f : 1.0f;
    ModelRecord r;
    r.MET = MET;
    r.NAT = NAT;
    r.SPEC = {spec[0], spec[1]};
    r.LC = LC;
    r.SIB = SIB;
    r.FREQ = NAT == 'Y' ? 1.0f : (metric ? 2500.0f : 1000.0f);
    r.RAGE = rot.RAGE;
    r.RDBH = rot.RDBH * in;
    r.T1Age = t.T1Age;
    r.T2Age = t.T2Age;
    r.T1DBH = t.T1DBH * in;
    r.T1IBA = t.T1IBA;
    r.T2IBA = t.T2IBA;
    r.ISD = t.ISD * ft;
    r.STK = STK;
    return r;
}

// Checks every rule a table of a normal stand keeps; returns the number of thinning rows.
int CheckTable(const Simulated& s, const std::string& what, const Treatment* t = nullptr) {
    const ResultTable& rept = s.table.rept;
    EXPECT_GE(s.rows, 1u) << what;
    int thinnings = 0;
    std::string text;
    for (std::size_t k = 0; k < s.rows; ++k) {
        const YieldRowValues& row = rept[k];
        // Each row must be finite, and its formatted text must have the fixed row length plus the
        // two characters of the line end, with no '*' in it.
        for (float v : row) EXPECT_TRUE(std::isfinite(v)) << what << " row " << k;
        text.clear();
        AppendYieldRow(text, 1, row);
        EXPECT_EQ(text.size(), kYieldRowLength + 2);
        EXPECT_EQ(text.find('*'), std::string::npos) << what << " row " << k << "\n" << text;
        // For each pair of columns, the cumulative column holds the standing volume plus what was
        // removed, so it can never fall below the standing one.
        EXPECT_GT(row[kSage], 0.0f);
        // Standing plus removed volume is never below the standing volume.
        for (auto [standing, cumulative] : {std::pair{kTvol, kCtvol}, {kMvol, kCmvol}, {kSvol, kCsvol}}) {
            EXPECT_GE(row[cumulative], row[standing]) << what << " row " << k << " column " << cumulative;
        }
        // The first row has no earlier row to compare with. From the second row on, the mean and
        // sawlog heights never fall.
        if (k == 0) continue;
        const YieldRowValues& last = rept[k - 1];
        EXPECT_GE(row[kMh], last[kMh]) << what << " row " << k;
        EXPECT_GE(row[kSh], last[kSh]) << what << " row " << k;
        // A row with the same age as the row before is a thinning row. The merchantable and sawlog
        // basal areas and stems may only drop there.
        if (row[kSage] == last[kSage]) {
            ++thinnings;
            for (std::size_t c : {kMba, kMf, kSba, kSf}) EXPECT_LE(row[c], last[c]) << what << " row " << k;
            // A commercial thinning moves volume from the stand to the removed volumes: the
            // cumulative volume stays as it was, unless the thinned stand's part holds more
            // than before (nothing of it was removed), where it is the standing volume.
            const bool commercial = t != nullptr && (thinnings == 1 ? t->T1IBA > 0.0f
                                                                    : t->T1IBA > 0.0f || t->T2IBA > 0.0f);
            for (auto [standing, c] : {std::pair{kTvol, kCtvol}, {kMvol, kCmvol}, {kSvol, kCsvol}}) {
                if (!commercial) continue;
                // Example: if the last row has standing 100 and cumulative 150, a thinned row
                // standing at 60 must keep 150. If instead it stands at 110, above the last row,
                // the expected value is 150 - 100 + 110 = 160.
                const float expected = row[standing] > last[standing] ? last[c] - last[standing] + row[standing] : last[c];
                EXPECT_NEAR(row[c], expected, std::fabs(expected) * 1e-5f + 1e-3f) << what << " row " << k;
            }
        } else {
            // Every row that is not a thinning advances the age by exactly 5.
            EXPECT_EQ(row[kSage], last[kSage] + 5.0f) << what;
        }
    }
    // The stand ends by its rotation, its DBH, age 125 or the row limit.
    const YieldRowValues& end = rept[s.rows - 1];
    // The factor 0.9999 allows for a DBH that reaches the rotation diameter only within float
    // rounding.
    const bool ended = end[kSage] >= s.stand.record.RAGE || end[kTdbh] >= s.stand.record.RDBH * 0.9999f ||
                       end[kSage] > 125.0f || s.rows == kMaxStoredRows;
    EXPECT_TRUE(ended) << what;
    return thinnings;
}

TEST(StandSimulation, SweepOfStandsKeepsEveryTableRule) {
    int stands = 0;
    for (char MET : {'N', 'Y'}) {
        for (char NAT : {'Y', 'N'}) {
            for (const char* spec : kSpecies) {
                for (int LC = 1; LC <= 13; ++LC) {
                    for (const Rotation& rot : kRotations) {
                        for (const Treatment& t : kTreatments) {
                            const std::string what = std::string(1, MET) + NAT + spec + " class " +
                                                     std::to_string(LC) + " " + rot.name + " " + t.name;
                            // A SIB of 0 makes the class supply the site index.
                            const Simulated full = Simulate(MakeRecord(MET, NAT, spec, LC, 0.0f, rot, t, 100.0f));
                            const int thinnings = CheckTable(full, what, &t);
                            EXPECT_LE(thinnings, 2);
                            // Thinned only with a removal, a removed volume only by a commercial thinning.
                            const YieldRowValues& end = full.table.rept[full.rows - 1];
                            // Without any removal, nothing is ever added to the removed volume, so
                            // the cumulative and standing volumes must be equal at the end.
                            if (t.T1IBA == 0.0f && t.T2IBA == 0.0f) {
                                EXPECT_EQ(end[kCtvol], end[kTvol]) << what;
                            }
                            ++stands;
                            // The half-stocking comparison runs only for classes 1, 5, 9 and 13,
                            // which keeps the sweep's running time down.
                            if (LC % 4 != 1) continue;
                            // Half stocking halves every area column and nothing else.
                            const Simulated half = Simulate(MakeRecord(MET, NAT, spec, LC, 0.0f, rot, t, 50.0f));
                            ASSERT_EQ(half.rows, full.rows) << what;
                            for (std::size_t k = 0; k < full.rows; ++k) {
                                for (std::size_t c = 0; c < kYieldRowValueCount; ++c) {
                                    // The area columns are kTba through kSf and every column from
                                    // kTvol on. Ages, heights and diameters must be identical
                                    // between the two runs.
                                    const bool area = (c >= kTba && c <= kSf) || c >= kTvol;
                                    EXPECT_EQ(half.table.rept[k][c], area ? full.table.rept[k][c] * 0.5f
                                                                          : full.table.rept[k][c])
                                        << what << " row " << k << " column " << c;
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    // One stand per combination: 2 unit systems, 2 origins, 8 species, 13 classes, 4 rotations and
    // 7 treatments, 11648 in all.
    EXPECT_EQ(stands, 2 * 2 * 8 * 13 * 4 * 7);
}

TEST(StandSimulation, SiteIndicesAcrossTheirRange) {
    for (char MET : {'N', 'Y'}) {
        for (char NAT : {'Y', 'N'}) {
            // Class 0 makes SIB itself the site index. The range covers 3 to 32 metric and 10 to
            // 105 imperial in steps of 0.7, each grown to the 120-year rotation.
            for (float SIB = MET == 'Y' ? 3.0f : 10.0f; SIB <= (MET == 'Y' ? 32.0f : 105.0f); SIB += 0.7f) {
                for (const Treatment& t : kTreatments) {
                    const ModelRecord r = MakeRecord(MET, NAT, "BF", 0, SIB, kRotations[1], t, 100.0f);
                    CheckTable(Simulate(r), std::string(1, MET) + NAT + " SIB " + std::to_string(SIB) + " " + t.name, &t);
                }
            }
        }
    }
}

TEST(StandSimulation, TreatmentOneByAgeIsAppliedAtTheFirstStoredAgeReachingIt) {
    // Rotation 62 stores ages 7, 12, 17, ...; treatment 1 at 30 is applied at 32.
    ModelRecord r = MakeRecord('N', 'N', "RP", 6, 0.0f, kRotations[0], kTreatments[1], 100.0f);
    r.RAGE = 62.0f;
    const Simulated s = Simulate(r);
    std::vector<float> ages;
    for (std::size_t k = 0; k < s.rows; ++k) ages.push_back(s.table.rept[k][kSage]);
    ASSERT_GE(ages.size(), 6u);
    // A first stored age of 7 leaves 2 after dividing by 5.
    EXPECT_EQ(std::fmod(ages[0], 5.0f), 2.0f);
    std::size_t thinning = 0;
    // The last repeated age marks the thinning row, the one that repeats its predecessor's age.
    for (std::size_t k = 1; k < ages.size(); ++k) {
        if (ages[k] == ages[k - 1]) thinning = k;
    }
    EXPECT_EQ(ages[thinning], 32.0f);
    EXPECT_EQ(ages.back(), 62.0f);
    // From the thinning on, CTVOL - TVOL is the volume removed, which is positive.
    const YieldRowValues& end = s.table.rept[s.rows - 1];
    EXPECT_GT(end[kCtvol] - end[kTvol], 0.0f);
}

TEST(StandSimulation, TreatmentOneByDbhLooksAheadOnePeriod) {
    // Without the treatment the next row's DBH is this row's DBH plus the coming increment, so
    // the thinning comes at the first age whose next DBH reaches the trigger, while the stored
    // DBH there is still below it.
    for (char NAT : {'Y', 'N'}) {
        const Simulated plain = Simulate(MakeRecord('N', NAT, "BS", 8, 0.0f, kRotations[1], kTreatments[0], 100.0f));
        const Simulated thinned = Simulate(MakeRecord('N', NAT, "BS", 8, 0.0f, kRotations[1], kTreatments[2], 100.0f));
        std::size_t due = 0;
        while (due + 1 < plain.rows && plain.table.rept[due + 1][kTdbh] < 6.0f) ++due;
        ASSERT_LT(due + 1, plain.rows);
        EXPECT_LT(thinned.table.rept[due][kTdbh], 6.0f);
        EXPECT_EQ(thinned.table.rept[due + 1][kSage], thinned.table.rept[due][kSage]) << NAT;
        // Every row up to the thinning must match the untreated run exactly.
        for (std::size_t k = 0; k <= due; ++k) {
            EXPECT_EQ(thinned.table.rept[k], plain.table.rept[k]) << NAT << " row " << k;
        }
    }
}

TEST(StandSimulation, TwoThinningsCostTwoRowsAtTheRowLimit) {
    // Class 13 is stored from age 5; RAGE 0 means 120 years (and RDBH as given).
    ModelRecord r = MakeRecord('N', 'N', "WS", 13, 0.0f, {"", 0, 40}, kTreatments[5], 100.0f);
    const Simulated s = Simulate(r);
    ASSERT_EQ(s.stand.stage, 5.0f);
    // The row limit is reached. Row 24 is age 115 because ages 5 to 115 give 23 rows and the two
    // thinnings add two more.
    ASSERT_EQ(s.rows, kMaxStoredRows);
    EXPECT_EQ(s.table.rept[0][kSage], 5.0f);
    EXPECT_EQ(s.table.rept[24][kSage], 115.0f);  // 23 ages from 5 plus two thinning rows
}

// A spacing of 8 by 3 with FREQ 0 cannot supply a stem count. Every stem-based area and volume
// therefore stays 0, while diameter and height still grow along their curves.
TEST(StandSimulation, APlantationWithoutStemsKeepsNoStemsButGrowsItsCurves) {
    ModelRecord r = MakeRecord('N', 'N', "RS", 6, 0.0f, kRotations[0], kTreatments[0], 100.0f);
    r.FREQ = 0.0f;
    r.SPX = 8.0f;
    r.SPY = 3.0f;
    const Simulated s = Simulate(r);
    EXPECT_TRUE(s.stand.stemsMissing);
    for (std::size_t k = 0; k < s.rows; ++k) {
        for (std::size_t c : {kTba, kMba, kSba, kTf, kMf, kSf, kTvol, kMvol, kSvol, kCtvol}) EXPECT_EQ(s.table.rept[k][c], 0.0f);
        EXPECT_GT(s.table.rept[k][kTdbh], 0.0f);
        EXPECT_GT(s.table.rept[k][kTh], 0.0f);
    }
}

// With T2IBA 0 and no ISD, treatment 2 has nothing to remove. CheckTable is given the "none"
// treatment, so no thinning row is held to the commercial volume rule.
TEST(StandSimulation, TreatmentTwoWithoutRemovalOrSpacingLeavesTheStandAsItWas) {
    ModelRecord r = MakeRecord('N', 'N', "WP", 7, 0.0f, kRotations[1], kTreatments[5], 100.0f);
    r.T2IBA = 0.0f;  // a hand-edited file
    const Simulated s = Simulate(r);
    CheckTable(s, "treatment 2 without removal", &kTreatments[0]);
}

// STK 0 must give zero stems without NaN, leave the mean merchantable diameter the same as at full
// stocking, and keep the same number of rows.
TEST(StandSimulation, StockingZeroGivesZeroAreasWithoutNaN) {
    for (const Treatment& t : kTreatments) {
        const Simulated s = Simulate(MakeRecord('Y', 'Y', "EH", 9, 0.0f, kRotations[1], t, 0.0f));
        CheckTable(s, std::string("stocking 0 ") + t.name);
        const Simulated full = Simulate(MakeRecord('Y', 'Y', "EH", 9, 0.0f, kRotations[1], t, 100.0f));
        ASSERT_EQ(s.rows, full.rows);
        for (std::size_t k = 0; k < s.rows; ++k) {
            EXPECT_EQ(s.table.rept[k][kTf], 0.0f);
            EXPECT_EQ(s.table.rept[k][kMdbh], full.table.rept[k][kMdbh]) << t.name << " row " << k;
        }
    }
}

// Metric site indices of 1.5 and below make modelx fail, while 2.0 still grows a table.
TEST(StandSimulation, PoorSitesStopTheStartAgeSearch) {
    for (float SIB : {1.5f, 1.0f, 0.01f}) {
        ModelRecord r = MakeRecord('Y', 'Y', "BS", 0, SIB, kRotations[0], kTreatments[0], 100.0f);
        NormalisedStand n = NormaliseRecord(r);
        StandTable table;
        EXPECT_FALSE(modelx(n.record, n.stage, n.STK, table)) << SIB;
    }
    ModelRecord r = MakeRecord('Y', 'Y', "BS", 0, 2.0f, kRotations[0], kTreatments[0], 100.0f);
    NormalisedStand n = NormaliseRecord(r);
    StandTable table;
    EXPECT_TRUE(modelx(n.record, n.stage, n.STK, table));
}

}  // namespace
}  // namespace kvr::softwood
