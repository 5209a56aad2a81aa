#pragma once

// The plot record of the stand in the seven steps, as the growth models read it, and the
// parameter line that describes a single run in the results window and its reports.

#include <optional>
#include <string>
#include <string_view>

#include "plot_record.h"
#include "run_definition.h"

namespace kvr {

// Every field's text from the definition and the program-wide unit system. Numbers use "."
// whatever the locale, and no field is empty as long as the definition names a species of
// its model type.
PlotRecord BuildRunRecord(const RunDefinition& definition, std::optional<Units> unitSystem);

// Why the model would not read a field of the record as one value in its own place ("This
// stand cannot be run: its field SPEC is empty."), or nothing. Only advanced mode lets such a
// stand through the steps: a species of no list, a value beyond what the model can read.
std::optional<std::string> RunRecordReadingProblem(const PlotRecord& record);

// "0", TAB, "S" for softwood or "H" for hardwood, TAB, the record's text.
std::string RunParamLine(std::optional<ModelKind> modelType, const PlotRecord& record);

}  // namespace kvr
