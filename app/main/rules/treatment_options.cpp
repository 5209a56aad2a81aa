/*
 * Turns the step-7 box texts into the pre-run's treatment times: treatment 1 by age or by DBH,
 * whichever option is selected, and treatment 2's age only when its box is enabled and filled.
 */
#include "treatment_options.h"

#include "number_text.h"
#include "run_definition.h"

namespace kvr {

PreRunTiming ReadPreRunTiming(bool byAgeSelected, bool byDbhSelected, std::string_view age1Text,
                              std::string_view dbh1Text, bool age2Enabled,
                              std::string_view age2Text) {
    PreRunTiming timing;
    // Age wins when both options are selected; with neither, treatment 1 keeps PreRunTiming's
    // defaults.
    if (byAgeSelected) {
        timing.t1Age = ToWholeFloor(LeadingNumber(age1Text));
    } else if (byDbhSelected) {
        timing.t1Dbh = LeadingNumber(dbh1Text);
    }
    if (age2Enabled && !age2Text.empty()) timing.t2Age = ToWholeFloor(LeadingNumber(age2Text));
    return timing;
}

}  // namespace kvr
