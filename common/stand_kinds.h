#pragma once

// The model a stand is grown by and the unit system it is entered in. Their texts
// ("Softwood", "Metric", ...) belong to the run file and the captions only, and are converted
// by the functions below; the run record and the sequence lines carry letters of their own
// (WoodTypeOf, BuildRunRecord).

#include <optional>
#include <string_view>

namespace kvr {

enum class ModelKind { Softwood, Hardwood };

// "Softwood" or "Hardwood"; the empty text when none is chosen yet.
std::string_view TextOf(std::optional<ModelKind> kind);

// The model type a text names exactly (with case); nothing for any other text.
std::optional<ModelKind> ModelKindOf(std::string_view text);

enum class Units { Metric, Imperial };

// "Metric" or "Imperial"; the empty text when none is chosen yet.
std::string_view TextOf(std::optional<Units> units);

// The unit system a text names exactly (with case); nothing for any other text.
std::optional<Units> UnitsOf(std::string_view text);

}  // namespace kvr
