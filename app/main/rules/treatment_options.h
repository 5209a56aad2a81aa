#pragma once

// The treatment times of the pre-run as the step-7 boxes give them; what the model's table
// says about the thinnings possible at those times is treatment_times.h's.

#include <optional>
#include <string>
#include <string_view>

#include "treatment_times.h"

namespace kvr {

// The treatment times as the pre-run reads them from the step-7 boxes.
PreRunTiming ReadPreRunTiming(bool byAgeSelected, bool byDbhSelected, std::string_view age1Text,
                              std::string_view dbh1Text, bool age2Enabled,
                              std::string_view age2Text);

}  // namespace kvr
