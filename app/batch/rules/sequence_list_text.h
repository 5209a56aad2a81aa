#pragma once

// The one-line text that the batch panel's sequence list shows for a stored sequence line,
// below the list's column heading: label, units, regeneration, species and stocking, site,
// rotation and treatments, padded with blanks and TABs into the heading's columns. The text
// is for display only; nothing reads it back.

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

// nullopt when the line has fewer than the 20 fields of a sequence. A line that a person
// edited shows what it can: a lower-case wood type is looked up as its upper case, a species
// code that its wood type does not know shows as the code, and a site text too long for its
// column is shown whole.
std::optional<std::string> FormatSequenceForList(std::string_view line);

}  // namespace kvr
