/*
 * Builds, splits and edits the TAB-separated sequence lines. ReadSequenceLine splits a line with
 * SplitSequenceFields and copies the fields out, while SequenceField, SequenceTextBehindPlot and
 * WithSequencePlot work on the raw text. Those three leave any field behind the record untouched.
 */
#include "sequence_line.h"

#include "run_definition.h"

namespace kvr {

std::string SequenceLineText(const SequenceLine& line) {
    std::string text = line.plot;
    text += '\t';
    text += line.woodType;
    text += '\t';
    text += line.record.Text();
    return text;
}

std::vector<std::string_view> SplitSequenceFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t tab = text.find('\t');
        // Each TAB ends a field, so n TABs give n + 1 fields: empty text gives one empty field,
        // and a trailing TAB gives an empty last field.
        fields.push_back(text.substr(0, tab));
        if (tab == std::string_view::npos) break;
        text.remove_prefix(tab + 1);
    }
    return fields;
}

std::optional<SequenceLine> ReadSequenceLine(std::string_view text) {
    const std::vector<std::string_view> fields = SplitSequenceFields(text);
    // A line built by SequenceLineText splits into 21 parts; parts beyond the first 20 are
    // dropped.
    if (fields.size() < kSequenceFieldCount) return std::nullopt;
    SequenceLine line;
    line.plot = fields[kSequencePlotField];
    line.woodType = fields[kSequenceWoodTypeField];
    // Record fields start behind the plot and wood type, at index 2.
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) line.record.fields[i] = fields[2 + i];
    return line;
}

std::string_view SequenceField(std::string_view text, std::size_t index) {
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t tab = text.find('\t');
        // Too few TABs reads like an empty field; the caller cannot tell the two apart.
        if (tab == std::string_view::npos) return {};
        text.remove_prefix(tab + 1);
    }
    // The last field runs to the end of the text.
    return text.substr(0, text.find('\t'));
}

std::string_view SequenceTextBehindPlot(std::string_view text) {
    const std::size_t tab = text.find('\t');
    return tab == std::string_view::npos ? text : text.substr(tab + 1);
}

std::string WithSequencePlot(std::string_view text, std::string_view plot) {
    std::string line(plot);
    const std::size_t tab = text.find('\t');
    // Text without a TAB becomes the new plot label alone.
    if (tab != std::string_view::npos) line += text.substr(tab);
    return line;
}

std::string_view WoodTypeOf(std::optional<ModelKind> modelType) {
    // No model type also gives "H".
    return modelType == ModelKind::Softwood ? "S" : "H";
}

bool IsSoftwoodType(std::string_view woodType) { return woodType == "S" || woodType == "s"; }

bool IsHardwoodType(std::string_view woodType) { return woodType == "H" || woodType == "h"; }

// 20 names, one per field of a built line; unlike a data line it has no trailing TAB.
std::string SequenceFieldHead() {
    std::string head = "#PLOT\tWDTYPE";
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) {
        head += '\t';
        head += PlotFieldName(static_cast<PlotField>(i));
    }
    return head;
}

}  // namespace kvr
