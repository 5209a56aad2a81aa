/*
 * Names the 18 plot fields and builds the text of a model input line, where every record field,
 * the last one included, is followed by a TAB.
 */
#include "plot_record.h"

namespace kvr {

std::string_view PlotFieldName(PlotField field) {
    // Indexed by the PlotField value, so this order must match the enum's order.
    static constexpr std::array<std::string_view, kPlotFieldCount> names = {
        "MET", "NAT", "SPEC", "LC", "SIB", "FREQ", "SPX", "SPY", "RAGE", "RDBH",
        "T1Age", "T2Age", "T1DBH", "T2DBH", "T1IBA", "T2IBA", "ISD", "STK%",
    };
    return names[static_cast<std::size_t>(field)];
}

std::string PlotRecord::Text() const {
    std::string text;
    for (const std::string& field : fields) {
        text += field;
        text += '\t';
    }
    return text;
}

std::string ModelInputLine(std::string_view recid, const PlotRecord& record) {
    std::string line(recid);
    line += '\t';
    line += record.Text();
    // The line always ends with CR LF.
    line += "\r\n";
    return line;
}

}  // namespace kvr
