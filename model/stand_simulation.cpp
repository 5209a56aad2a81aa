/*
 * Simulates one softwood stand. modelx first searches for a start age, then steps the stand in
 * 5-year periods. Each period derives the merchantable and sawlog parts from the stand's DBH,
 * basal area and stems, gets volumes from volume(), and stores one row. A thinning that falls due
 * is applied through adjust(), and the loop stores a second row at the same age. The volume that
 * thinning removed is carried into the cumulative columns. A metric record is converted in by
 * metrin on entry and its stored rows back by mtrout at the end.
 */
#include "stand_simulation.h"

#include "stand_equations.h"
#include "stand_volume.h"

#include <cmath>

namespace kvr::softwood {
namespace {

// The start-age search gives up beyond this age.
constexpr float kLastStartAge = 125.0f;

// The volume a thinning removed from a part of the stand: what stood before it less what
// stands after it, and none when the part holds more after it.
float Removed(float before, float after) { return before > after ? before - after : 0.0f; }

}  // namespace

// modelx clears the table first, so unused rows hold SAGE 0; a run that stored 7 rows gives 7.
std::size_t StandTable::RowCount() const {
    std::size_t n = 0;
    while (n < rept.size() && rept[n][kSage] != 0.0f) ++n;
    return n;
}

bool modelx(ModelRecord& record, float& stage, float STK, StandTable& table) {
    ResultTable& rept = table.rept;
    // Clearing makes RowCount and mtrout stop at, or skip, every row this run did not write.
    rept = {};
    const char NAT = record.NAT;
    const char MET = record.MET;
    if (MET == 'Y') {
        // The record is converted in place, so SI, FREQ and the spacings read below are already
        // imperial.
        metrin(record.SIB, record.FREQ, record.SPX, record.SPY, record.RDBH, record.T1DBH,
               record.T2DBH, record.ISD);
    }
    const float SI = record.SIB;
    // FREQ is a reference into the record, so the stems totfrq derives from a frequency of 0 stay
    // in the record after the run.
    float& FREQ = record.FREQ;
    const float T1IBA = record.T1IBA, T2IBA = record.T2IBA, ISD = record.ISD;

    float DBH = 0.0f, BA = 0.0f, M = 0.0f;
    float MDBH = 0.0f, MBA = 0.0f, MF = 0.0f, MH = 0.0f;
    float SDBH = 0.0f, SBA = 0.0f, SF = 0.0f, SH = 0.0f;
    float TVOL = 0.0f, MVOL = 0.0f, SVOL = 0.0f;
    float DINC = 0.0f, EQAGE = 0.0f, TAGE = 0.0f;
    int ITRT = kUntreated;
    float removedT = 0.0f, removedM = 0.0f, removedS = 0.0f;
    float preT = 0.0f, preM = 0.0f, preS = 0.0f;
    bool removalPending = false;
    // The previous row's merchantable and sawlog values before stocking; at stocking 0 the
    // stored values cannot give them back.
    float lastMBA = 0.0f, lastMF = 0.0f, lastSBA = 0.0f, lastSF = 0.0f;

    // The mean spacing is the geometric mean of the two spacings; for example, 6 by 8 ft gives
    // sqrt(48), about 6.93 ft.
    float SP = std::sqrt(record.SPX * record.SPY);
    const float YTBH = YearsToBreastHeight(SI);
    table.YTBH = YTBH;

    // The first age with a breast-height age above 2 and a mean height of 4.5 ft, at 125
    // years at the latest.
    if (stage > kLastStartAge) return false;
    // Worked example: with YTBH 6 and stage 5, the breast-height age is -1, so stage becomes 10
    // (age 4) and then 15 (age 9), where the loop stops.
    while (stage - YTBH <= 2.0f) {
        stage = stage + 5.0f;
        if (stage > kLastStartAge) return false;
    }
    float H = height(SI, stage - YTBH);
    M = MeanHeight(H);
    while (M < 4.5f) {
        stage = stage + 5.0f;
        if (stage > kLastStartAge) return false;
        H = height(SI, stage - YTBH);
        M = MeanHeight(H);
    }
    // A natural stand takes its DBH from its mean height; a plantation takes it from the
    // free-growing curve at its breast-height age less 2.
    DBH = NAT == 'Y' ? tdiam(M) : totdbh(SI, stage - YTBH - 2.0f, SP);
    // BA is still 0 here, so a FREQ of 0 stays 0 rather than being derived; the next line then
    // sets BA from DBH and FREQ.
    FREQ = totfrq(FREQ, DBH, BA, NAT);
    BA = tbarea(DBH, FREQ);

    // Stored rows hold part values times STK, and dividing by STK gives them back; at STK 0 the
    // rows hold 0, so the value kept from the last period is used instead.
    auto unscaled = [&](std::size_t row, std::size_t column, float kept) {
        return STK != 0.0f ? rept[row][column] / STK : kept;
    };

    for (std::size_t K = 0; K < kMaxStoredRows; ++K) {
        FREQ = totfrq(FREQ, DBH, BA, NAT);
        BA = tbarea(DBH, FREQ);
        // stage equals TAGE only in the row right after a thinning, because the thinning branch
        // continues without advancing stage.
        const bool afterThinning = K > 0 && stage == TAGE;
        const bool untreatedNatural = ITRT == kUntreated && NAT == 'Y';

        if (untreatedNatural) {
            MBA = mbarea(DBH, BA);
            MDBH = merdbh(DBH, BA == 0.0f ? 0.0f : MBA / BA);
            MF = merfrq(FREQ, MDBH, MBA);
        } else {
            MBA = mbamfn(DBH, BA);
            // In the thinned stand's row, merchantable and sawlog basal area and stems are capped
            // at their values before the thinning.
            if (afterThinning) {
                const float last = unscaled(K - 1, kMba, lastMBA);
                if (MBA > last) MBA = last;
            }
            MF = mfrmfn(FREQ, DBH, MBA);
            if (afterThinning) {
                const float last = unscaled(K - 1, kMf, lastMF);
                if (MF > last) MF = last;
            }
            // Basal area per tree is 0.005454 times DBH squared. For example, MBA 100 and MF 200
            // give sqrt(100 / 1.0908), about 9.57 in. Fewer than one stem gives 0, and volume()
            // then leaves the part alone.
            MDBH = MF < 1.0f ? 0.0f : std::sqrt(MBA / (0.005454f * MF));
        }
        MH = merhgt(M, BA == 0.0f ? 0.0f : MBA / BA);
        // Merchantable and sawlog heights never fall from one row to the next, thinning rows
        // included.
        if (K > 0 && MH < rept[K - 1][kMh]) MH = rept[K - 1][kMh];

        if (untreatedNatural) {
            SBA = bbarea(MBA, MF, MDBH);
            SDBH = brddbh(MDBH, SBA);
            SF = brdfrq(MDBH, MF, SDBH, SBA);
        } else {
            SBA = bbamfn(MDBH, MBA);
            if (afterThinning) {
                const float last = unscaled(K - 1, kSba, lastSBA);
                if (SBA > last) SBA = last;
            }
            SF = bfrmfn(MDBH, MF);
            if (afterThinning) {
                const float last = unscaled(K - 1, kSf, lastSF);
                if (SF > last) SF = last;
            }
            SDBH = SF < 1.0f ? 0.0f : std::sqrt(SBA / (0.005454f * SF));
        }
        // When the stems are equal, every merchantable tree is a sawlog tree, so the basal areas
        // are made equal too.
        if (SF == MF) SBA = MBA;
        SH = brdhgt(MH, MBA, SBA);
        if (K > 0 && SH < rept[K - 1][kSh]) SH = rept[K - 1][kSh];

        // The row showing the thinned stand moves the state to "after", so the growth and due
        // checks below already use that state.
        if (ITRT == kTreatment1Applied) ITRT = kAfterTreatment1;
        if (ITRT == kTreatment2Applied) ITRT = kAfterTreatment2;

        volume(DBH, M, FREQ, TVOL, MDBH, MH, MF, MVOL, SDBH, SH, SF, SVOL, record.Species(), STK,
               MET);
        if (removalPending) {
            // A thinning removes volume, never adds it: where the thinned stand's part
            // equations give a part more volume than before (the sawlogs of a stand whose
            // small trees were taken out), nothing of that part was removed, so that
            // standing plus removals never falls below standing.
            removedT = removedT + Removed(preT, TVOL);
            removedM = removedM + Removed(preM, MVOL);
            removedS = removedS + Removed(preS, SVOL);
            removalPending = false;
        }

        // An untreated stand grows along its own curve over the next 5 years. After treatment 1
        // with a spacing, it follows the free-growing curve from EQAGE. After a thinning that gave
        // a basal-area percentage, growth comes from site index and basal area. In any other case
        // DINC keeps the previous period's value.
        if (ITRT == kUntreated && NAT == 'Y') {
            const float M5 = MeanHeight(height(SI, stage + 5.0f - YTBH));
            DINC = tdiam(M5) - DBH;
        } else if (ITRT == kUntreated) {
            DINC = totdbh(SI, stage - YTBH + 3.0f, SP) - totdbh(SI, stage - YTBH - 2.0f, SP);
        } else if (ITRT == kAfterTreatment1 && ISD != 0.0f) {
            DINC = totdbh(SI, EQAGE + 5.0f, SP) - totdbh(SI, EQAGE, SP);
            EQAGE = EQAGE + 5.0f;
        } else if (T1IBA != 0.0f || T2IBA != 0.0f) {
            DINC = (0.195f * SI / 3.28084f + 0.854f) * std::exp(-0.033f * BA / 4.356f) / 2.54f;
        }

        YieldRowValues& row = rept[K];
        row[kSage] = stage;
        row[kTdbh] = DBH;
        row[kMdbh] = MDBH;
        row[kSdbh] = SDBH;
        // Areas and stems are stored times STK; diameters and heights are not.
        row[kTba] = BA * STK;
        row[kMba] = MBA * STK;
        row[kSba] = SBA * STK;
        row[kTf] = FREQ * STK;
        row[kMf] = MF * STK;
        row[kSf] = SF * STK;
        row[kTh] = M;
        row[kMh] = MH;
        row[kSh] = SH;
        row[kTvol] = TVOL;
        row[kMvol] = MVOL;
        row[kSvol] = SVOL;
        // Mean annual increments divide by the total age, not the breast-height age.
        row[kTmai] = TVOL / stage;
        row[kMmai] = MVOL / stage;
        row[kSmai] = SVOL / stage;
        // The cumulative columns add every volume removed by thinnings so far.
        row[kCtvol] = TVOL + removedT;
        row[kCmvol] = MVOL + removedM;
        row[kCsvol] = SVOL + removedS;
        row[kCtmai] = (TVOL + removedT) / stage;
        row[kCmmai] = (MVOL + removedM) / stage;
        row[kCsmai] = (SVOL + removedS) / stage;
        lastMBA = MBA;
        lastMF = MF;
        lastSBA = SBA;
        lastSF = SF;

        // The row at the rotation age or DBH is stored before the loop stops; kMaxStoredRows also
        // ends the loop.
        if (stage >= record.RAGE || DBH >= record.RDBH || stage > 125.0f) break;

        bool due = false;
        if (ITRT == kUntreated) {
            // A treatment falls due at its age, or already when this row's DBH plus the coming
            // growth reaches its DBH.
            due = (record.T1Age > 0.0f && stage >= record.T1Age) ||
                  (record.T1DBH > 0.0f && row[kTdbh] + DINC >= record.T1DBH);
        } else if (ITRT == kAfterTreatment1) {
            due = (record.T2Age > 0.0f && stage >= record.T2Age) ||
                  (record.T2DBH > 0.0f && row[kTdbh] + DINC >= record.T2DBH);
        }
        if (due) {
            ITRT = ITRT == kUntreated ? kTreatment1Applied : kTreatment2Applied;
            adjust(DBH, BA, FREQ, M, T1IBA, T2IBA, ITRT, ISD, SP, NAT);
            // EQAGE is the breast-height age at which the free-growing curve reaches the thinned
            // DBH; it is kCurveLimitAge where the curve is flat.
            EQAGE = frebha(DBH, SI, SP);
            TAGE = stage;
            // Volumes before the thinning are kept only when a basal-area percentage was given
            // (for treatment 2, either one); the next row subtracts from them.
            if ((ITRT == kTreatment1Applied && T1IBA > 0.0f) ||
                (ITRT == kTreatment2Applied && (T1IBA > 0.0f || T2IBA > 0.0f))) {
                preT = TVOL;
                preM = MVOL;
                preS = SVOL;
                removalPending = true;
            }
            continue;  // the next row shows the thinned stand at the same age
        }

        if (ITRT == kAfterTreatment1 && ISD != 0.0f) {
            // After a precommercial thinning, growth is damped: DINC 1.0 in adds 0.85 in in the
            // thinning's period and 0.96 in in later ones.
            DBH = DBH + (stage == TAGE ? 0.85f : 0.96f) * DINC;
        } else {
            DBH = DBH + DINC;
        }
        // Stems and basal area follow the new DBH before height and stage move on by 5 years.
        BA = tbarea(DBH, totfrq(FREQ, DBH, BA, NAT));
        H = height(SI, stage + 5.0f - YTBH);
        M = MeanHeight(H);
        stage = stage + 5.0f;
    }

    if (MET == 'Y') mtrout(rept);
    return true;
}

}  // namespace kvr::softwood
