#include "softwood_driver.h"

#include "softwood_site_classes.h"
#include "stand_equations.h"
#include "stand_simulation.h"

#include <cmath>
#include <string>

namespace kvr::softwood {
namespace {

// True for a value of 0 or more (a NaN is none).
bool NotNegative(float value) { return value >= 0.0f; }

bool RotationAgeInRange(float age) { return NotNegative(age) && age <= static_cast<float>(kLongestRotationAge); }

// A length of the record in feet.
float Feet(const ModelRecord& r, float length) { return r.MET == 'Y' ? length * 3.28084f : length; }

}  // namespace

NormalisedStand NormaliseRecord(const ModelRecord& asRead) {
    NormalisedStand n;
    n.record = asRead;
    ModelRecord& r = n.record;
    r.MET = (r.MET == 'Y' || r.MET == 'y') ? 'Y' : 'N';
    r.NAT = (r.NAT == 'Y' || r.NAT == 'y') ? 'Y' : 'N';
    const bool metric = r.MET == 'Y';

    if (r.SIB == 0.0f) r.SIB = -static_cast<float>(r.LC);
    n.STK = r.STK / 100.0f;
    if (r.SIB < 0.0f) {
        const float siteClass = std::fabs(r.SIB);
        if (siteClass < 16.0f) {
            // Classes 14 and 15 have no site index: 0 marks the site unknown below.
            r.SIB = static_cast<float>(SoftwoodClassSiteIndex(static_cast<int>(siteClass), metric).value_or(0));
        } else {
            n.siteKnown = false;  // beyond the site tables
        }
    }
    if (!(r.SIB > 0.0f)) n.siteKnown = false;
    // The site curve of a site index at or below breast height never reaches it, and for a
    // tiny one its exponent overflows.
    if (n.siteKnown && !(Feet(r, r.SIB) > kBreastHeightFt)) n.siteKnown = false;
    // Beyond the site indices whose years to breast height are positive the curves mean nothing.
    if (n.siteKnown && !(YearsToBreastHeight(Feet(r, r.SIB)) > 0.0f)) n.siteKnown = false;

    if (r.NAT == 'N') {
        if (r.FREQ != 0.0f) {
            r.SPX = metric ? std::sqrt(43560.0f / (r.FREQ / 2.47f)) / 3.28084f
                           : std::sqrt(43560.0f / r.FREQ);
            r.SPY = r.SPX;
        } else if (r.SPX == 0.0f || r.SPY == 0.0f || r.SPX / r.SPY < 0.5f || r.SPY / r.SPX < 0.5f) {
            n.stemsMissing = true;
        } else {
            r.FREQ = metric ? 43560.0f / (r.SPX * 3.28084f * r.SPY * 3.28084f) * 2.47f
                            : 43560.0f / (r.SPX * r.SPY);
        }
    }

    // The first reason in record order: LC, the site (SIB), the other values.
    if (const std::optional<PlotField> field = FieldOutsideModelRange(RangeValuesOf(asRead))) {
        n.refusal = ModelRefusal{RefusalKind::Value, *field};
        if (*field != PlotField::LC && !n.siteKnown) n.refusal = ModelRefusal{RefusalKind::Site};
    } else if (!n.siteKnown) {
        n.refusal = ModelRefusal{RefusalKind::Site};
    }
    float& stage = n.stage;
    // A rotation age beyond the range starts where a run by DBH starts.
    stage = r.RAGE != 0.0f && RotationAgeInRange(r.RAGE) ? r.RAGE - 120.0f : 5.0f;
    if (stage < -1.0e6f) stage = std::fmod(stage, 5.0f);  // keeps the loop below short
    while (stage <= 0.0f) stage = stage + 5.0f;

    if (r.RAGE == 0.0f) {
        r.RAGE = 120.0f;
    } else {
        r.RDBH = metric ? 50.0f : 20.0f;
    }

    if (r.NAT == 'Y' && n.siteKnown) {
        const float S = metric ? r.SIB * 3.28084f : r.SIB;
        const float YTBH = YearsToBreastHeight(S);
        float H = height(S, stage - YTBH);
        // The breast-height age grows with the stand age, so this ends after a few steps.
        while (H == 0.0f && stage <= 1000.0f) {
            stage = stage + 5.0f;
            H = height(S, stage - YTBH);
        }
        const float M = MeanHeight(H);
        const float D = tdiam(M);
        r.FREQ = std::pow(10.0f, 4.4830728f - 1.8340673f * std::log10(D));
        if (metric) {
            r.SPX = std::sqrt(43560.0f / r.FREQ) / 3.28084f;
            r.FREQ = r.FREQ * 2.47f;
        } else {
            r.SPX = std::sqrt(43560.0f / r.FREQ);
        }
        r.SPY = r.SPX;
    }

    if (r.T1IBA + r.ISD == 0.0f) {
        r.T1Age = 0.0f;
        r.T1DBH = 0.0f;
    }
    return n;
}

void SimulateSoftwoodRecord(const ModelRecord& asRead, ModelRun& run) {
    NormalisedStand n = NormaliseRecord(asRead);
    if (n.stemsMissing) run.ConsoleLine(kNoStemsWarningLine);
    const float startAge = n.stage;
    StandTable table;
    if (!n.refusal && !modelx(n.record, n.stage, n.STK, table)) {
        // No start age up to 125 years gives the stand a mean height of 4.5 ft.
        n.refusal = ModelRefusal{RefusalKind::Site};
    }
    if (n.refusal) {
        run.RefuseStand(n.record.RECID, *n.refusal, startAge);
    } else {
        run.WriteYieldTable(n.record.RECID, table.YTBH, table.rept.data(), table.RowCount());
    }
    run.ConsoleLine(std::string(33, ' '));
}

}  // namespace kvr::softwood
