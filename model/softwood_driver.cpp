#include "softwood_driver.h"

#include "softwood_site_classes.h"
#include "stand_equations.h"
#include "stand_simulation.h"

#include <cmath>
#include <string>

namespace kvr::softwood {
namespace {

constexpr const char* kStemsError = "ERROR... INPT05 (Input number of stems/spacing)";
constexpr const char* kSiteError = "ERROR... INPT04 (Input site index/land capability class)";

// True for a value of 0 or more (a NaN is none).
bool NotNegative(float value) { return value >= 0.0f; }

bool RotationAgeInRange(float age) { return NotNegative(age) && age <= static_cast<float>(kLongestRotationAge); }

bool Metric(const ModelRecord& r) { return r.MET == 'Y' || r.MET == 'y'; }

// A length of the record in feet.
float Feet(const ModelRecord& r, float length) { return Metric(r) ? length * 3.28084f : length; }

// True for a spacing the free-growth curve covers (the curve's limit grows with the spacing,
// so a spacing of hundreds of feet gives trees yards across, and a denormal frequency one
// that overflows).
bool SpacingCovered(const ModelRecord& r, float spacing) { return Feet(r, spacing) <= kWidestSpacingFt; }

// The fewest stems per acre, or per ha in a metric record, that a plantation's frequency may
// give: those of the widest spacing.
float FewestPlantedStems(const ModelRecord& r) {
    const float perAcre = 43560.0f / (kWidestSpacingFt * kWidestSpacingFt);
    return Metric(r) ? perAcre * 2.47f : perAcre;
}

}  // namespace

const char* FieldOutsideRange(const ModelRecord& r) {
    if (r.LC < 0) return "LC";
    if (!NotNegative(r.FREQ)) return "FREQ";
    if (!NotNegative(r.SPX)) return "SPX";
    if (!NotNegative(r.SPY)) return "SPY";
    if (!RotationAgeInRange(r.RAGE)) return "RAGE";
    if (!NotNegative(r.RDBH)) return "RDBH";
    if (!NotNegative(r.T1Age)) return "T1Age";
    if (!NotNegative(r.T2Age)) return "T2Age";
    if (!NotNegative(r.T1DBH)) return "T1DBH";
    if (!NotNegative(r.T2DBH)) return "T2DBH";
    if (!NotNegative(r.T1IBA) || r.T1IBA > 100.0f) return "T1IBA";
    if (!NotNegative(r.T2IBA) || r.T2IBA > 100.0f) return "T2IBA";
    if (!NotNegative(r.ISD)) return "ISD";
    if (!(r.STK > 0.0f && r.STK <= 100.0f)) return "STK%";
    // A natural stand's stems and spacing come from its site; a plantation's from the record.
    if (!(r.NAT == 'Y' || r.NAT == 'y')) {
        if (r.FREQ != 0.0f) {
            if (r.FREQ < FewestPlantedStems(r)) return "FREQ";
        } else {
            if (!SpacingCovered(r, r.SPX)) return "SPX";
            if (!SpacingCovered(r, r.SPY)) return "SPY";
        }
    }
    if (!SpacingCovered(r, r.ISD)) return "ISD";
    return nullptr;
}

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

    n.outOfRange = FieldOutsideRange(asRead);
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
    if (n.stemsMissing) run.ConsoleLine(kStemsError);
    const float startAge = n.stage;
    StandTable table;
    bool simulated = false;
    if (n.outOfRange) {
        run.ConsoleLine(std::string("ERROR... INPT06 (Input ") + n.outOfRange + " outside the model's range)");
    } else if (n.siteKnown) {
        simulated = modelx(n.record, n.stage, n.STK, table);
    }
    if (!simulated) {
        // No stand can be described on this site or with these values: the table holds the
        // start age alone, so that every input line still has its table.
        if (!n.outOfRange) run.ConsoleLine(kSiteError);
        if (!n.siteKnown || n.outOfRange) table.YTBH = 0.0f;
        table.rept = {};
        table.rept[0][kSage] = startAge;
    }
    run.ConsoleLine(std::string(33, ' '));
    run.WriteYieldTable(n.record.RECID, table.YTBH, table.rept.data(), table.RowCount());
}

}  // namespace kvr::softwood
