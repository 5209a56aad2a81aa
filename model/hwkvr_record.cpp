/*
 * Converts one input record into the hardwood model's values, simulates the stand and writes its
 * table or its refusal through the run. ToHardwoodRecord copies the fields and reads both flags
 * without regard to case. SimulateHardwoodRecord narrows the table's rows to float before handing
 * them to the run.
 */
#include "hwkvr_record.h"

#include <string>
#include <vector>

namespace kvr {

HardwoodRecord ToHardwoodRecord(const ModelRecord& r) {
    HardwoodRecord h;
    // Only 'Y' or 'y' counts as metric; any other character, a blank included, means not.
    h.metric = r.MET == 'Y' || r.MET == 'y';
    h.natural = r.NAT == 'Y' || r.NAT == 'y';
    h.species = std::string(r.Species());
    h.landCapability = r.LC;
    h.siteIndex = r.SIB;
    h.stems = r.FREQ;
    h.spacingX = r.SPX;
    h.spacingY = r.SPY;
    h.rotationAge = r.RAGE;
    h.rotationDbh = r.RDBH;
    h.t1Age = r.T1Age;
    h.t2Age = r.T2Age;
    h.t1Dbh = r.T1DBH;
    h.t2Dbh = r.T2DBH;
    h.t1Removal = r.T1IBA;
    h.t2Removal = r.T2IBA;
    h.precommercialSpacing = r.ISD;
    h.stockingPercent = r.STK;
    return h;
}

void SimulateHardwoodRecord(const ModelRecord& record, ModelRun& run) {
    const HardwoodTable table = SimulateHardwoodStand(ToHardwoodRecord(record));
    if (table.refusal) {
        run.RefuseStand(record.RECID, *table.refusal, 0.0f);
        return;
    }
    // The run takes float rows, so every column of every row is narrowed here, one value at a
    // time.
    std::vector<YieldRowValues> rows(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        for (std::size_t c = 0; c < kYieldRowValueCount; ++c)
            rows[i][c] = static_cast<float>(table.rows[i][c]);
    run.WriteYieldTable(record.RECID, static_cast<float>(table.yearsToBreastHeight), rows.data(), rows.size());
}

}  // namespace kvr
