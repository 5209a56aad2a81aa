#pragma once

// The sequence line: one stand of a batch sequence file, as the run record, the report heads
// and the batch file all write and read it. Fields are separated by TAB: the plot label, the
// wood type ("S" softwood, "H" hardwood), then the 18 plot record fields, each followed by a
// TAB. A line the program builds therefore ends with a TAB and splits into 21 parts, the
// last one empty.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot_record.h"
#include "stand_kinds.h"

namespace kvr {

inline constexpr std::size_t kSequencePlotField = 0;
inline constexpr std::size_t kSequenceWoodTypeField = 1;
// Plot, wood type and the plot record: the fields a readable line has at least.
inline constexpr std::size_t kSequenceFieldCount = 2 + kPlotFieldCount;

// Where a plot record field stands in a sequence line.
constexpr std::size_t SequenceFieldIndex(PlotField field) { return 2 + static_cast<std::size_t>(field); }

struct SequenceLine {
    std::string plot;      // empty or a single blank: no label
    std::string woodType;  // "S" or "H"
    PlotRecord record;
};

// PLOT, TAB, WDTYPE, TAB, the record's text (every field followed by a TAB).
std::string SequenceLineText(const SequenceLine& line);

// The line split at every TAB, as views into `text`.
std::vector<std::string_view> SplitSequenceFields(std::string_view text);

// The plot, wood type and the 18 record fields of `text`, exactly as written; nullopt when
// the line has fewer than 20 fields. Fields behind the record are not kept.
std::optional<SequenceLine> ReadSequenceLine(std::string_view text);

// The field of `text` at `index`, empty when the line has no such field.
std::string_view SequenceField(std::string_view text, std::size_t index);

// Everything behind the plot label (from the wood type on); the whole text when it has no TAB.
std::string_view SequenceTextBehindPlot(std::string_view text);

// The line with its plot label replaced and everything from the TAB behind the old label kept.
std::string WithSequencePlot(std::string_view text, std::string_view plot);

// "S" for the softwood model, "H" for any other.
std::string_view WoodTypeOf(std::optional<ModelKind> modelType);

// The wood types a line may hold, in either letter case: "S" or "s" softwood, "H" or "h" hardwood.
bool IsSoftwoodType(std::string_view woodType);
bool IsHardwoodType(std::string_view woodType);

// "#PLOT", then TAB and each field name from "WDTYPE" to "STK%", with no TAB at the end.
std::string SequenceFieldHead();

}  // namespace kvr
