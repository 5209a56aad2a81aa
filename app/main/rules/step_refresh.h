#pragma once

// What the refresh of each step shows: the captions of the summary beside the step buttons,
// and which of the step's inputs are open. The window reads its controls into a snapshot,
// asks these functions, and sets the controls in the order its handlers need.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "step_inputs.h"

namespace kvr {

// Step 1: the captions of the options chosen, and whether they differ from the definition as
// last collected (a change empties the inputs that the other units or model do not share).
struct Step1View {
    bool unitsChanged = false;
    bool typeChanged = false;
    std::string unitCaption;  // "Metric" or "Imperial"
    std::string typeCaption;  // "Softwood", "Hardwood", or empty with neither option on
    std::string frameTitle;   // "Quelmora Models: ..." with the model type; empty with neither
};
Step1View ViewOfStep1(const StepInputs& in, const RunDefinition& def, std::optional<Units> unitSystem);

// Step 2: natural regeneration closes and empties the spacings and dims the plantation
// summary; a plantation opens them and dims the natural one.
struct Step2View {
    bool natural = false;
    std::string naturalCaption;     // "Yes" or "No"
    std::string plantationCaption;  // "Yes" or "No"
    std::string spacingX, spacingY;  // the summaries: the spacings of a plantation
};
Step2View ViewOfStep2(const StepInputs& in);

// The planting density a softwood plantation shows once step 2 has passed, in the user's
// number format; empty (the summary cleared) for any other stand or a zero spacing.
std::string DensitySummary(const StepInputs& in, const RunDefinition& def, std::optional<Units> unitSystem,
                           std::string_view decimalPoint);

// Step 3: the species summary, and for a hardwood species outside advanced mode the classes
// of Land Capability it allows (the class list is filled again with them).
struct Step3View {
    std::string species;
    std::optional<std::vector<std::string>> landCapEntries;
};
Step3View ViewOfStep3(const StepInputs& in, bool advancedMode);

// Step 4: by Land Capability the class list is open and the site index box closed and
// emptied; by site index the reverse, with no class selected.
struct Step4View {
    bool byLandCap = false;
    std::string landSummary;  // the class chosen, by Land Capability
    std::string siteSummary;  // the site index typed, by site index
};
Step4View ViewOfStep4(const StepInputs& in);

// Step 6: the rotation by age or (softwood only) by DBH; the other box is closed and
// emptied. Hardwood stands do not offer the DBH at all.
struct Step6View {
    bool dbhOffered = false;
    bool byAge = false;
    std::string ageSummary;
    std::string dbhSummary;
};
Step6View ViewOfStep6(const StepInputs& in);

// Step 7: how treatment 1 is timed. Hardwood treatments are timed by age only, whatever the
// options say; with neither option on, the boxes stay as they are.
enum class Treatment1Timing { AsItIs, ByAge, ByDbh };
struct Step7View {
    bool forceByAge = false;  // the options are set back to "by age"
    Treatment1Timing timing = Treatment1Timing::AsItIs;
};
Step7View ViewOfStep7(const StepInputs& in, const RunDefinition& def);

}  // namespace kvr
