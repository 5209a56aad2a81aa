#include "hwkvr_record.h"

#include "hardwood_stand.h"

#include <cmath>
#include <string>
#include <vector>

namespace kvr {

HardwoodRecord ToHardwoodRecord(const ModelRecord& r) {
    HardwoodRecord h;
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

std::string SpacingOutsideRange(const ModelRecord& r) {
    const bool metric = r.MET == 'Y' || r.MET == 'y';
    const double toFt = metric ? 3.28084 : 1.0;
    const std::string widest = " above 30 ft (9.144 m)";
    auto wide = [&](float spacing) { return static_cast<double>(spacing) * toFt > kWidestHardwoodSpacingFt; };
    if (!(r.NAT == 'Y' || r.NAT == 'y')) {
        if (r.FREQ > 0.0f) {
            const double stems = static_cast<double>(r.FREQ);
            const double perAcre = metric ? stems / kStemsPerHaPerAcre : stems;
            if (perAcre < 43560.0 / (kWidestHardwoodSpacingFt * kWidestHardwoodSpacingFt))
                return "FREQ below 48.4 stems per acre (119.6 per ha)";
        } else if (r.SPX > 0.0f && r.SPY > 0.0f) {
            if (wide(r.SPX)) return "SPX" + widest;
            if (wide(r.SPY)) return "SPY" + widest;
        }
    }
    if (wide(r.ISD)) return "ISD" + widest;
    return {};
}

void SimulateHardwoodRecord(const ModelRecord& record, ModelRun& run) {
    if (const std::string wide = SpacingOutsideRange(record); !wide.empty()) {
        run.ConsoleLine("ERROR... " + wide);
        const YieldRowValues zeros{};
        run.WriteYieldTable(record.RECID, 0.0f, &zeros, 1);
        return;
    }
    const HardwoodTable table = SimulateHardwoodStand(ToHardwoodRecord(record));
    if (!table.error.empty()) run.ConsoleLine("ERROR... " + table.error);
    std::vector<YieldRowValues> rows(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i)
        for (std::size_t c = 0; c < kYieldRowValueCount; ++c)
            rows[i][c] = static_cast<float>(table.rows[i][c]);
    run.WriteYieldTable(record.RECID, static_cast<float>(table.yearsToBreastHeight), rows.data(), rows.size());
}

}  // namespace kvr
