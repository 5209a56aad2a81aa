#pragma once

// One stand as the growth models read it: the 18 fields of a model input line, kept as the
// texts KVR writes (each field's text form is chosen where the record is built).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kvr {

enum class PlotField : std::size_t {
    MET, NAT, SPEC, LC, SIB, FREQ, SPX, SPY, RAGE, RDBH,
    T1Age, T2Age, T1DBH, T2DBH, T1IBA, T2IBA, ISD, STK,
};
inline constexpr std::size_t kPlotFieldCount = 18;

// The field names as the model's documentation and the batch files give them ("STK%" last).
std::string_view PlotFieldName(PlotField field);

struct PlotRecord {
    std::array<std::string, kPlotFieldCount> fields;

    std::string& operator[](PlotField f) { return fields[static_cast<std::size_t>(f)]; }
    const std::string& operator[](PlotField f) const { return fields[static_cast<std::size_t>(f)]; }

    // The 18 fields, each followed by a TAB.
    std::string Text() const;
};

// A line of a model input file: RECID, a TAB, the record's text, CR LF.
std::string ModelInputLine(std::string_view recid, const PlotRecord& record);

}  // namespace kvr
