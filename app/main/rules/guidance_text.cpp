/*
 * Builds the guidance texts of the main window's steps. Steps with one wording get fixed strings;
 * the functions choose a wording from the model type, the unit system and the options passed in.
 * None of them keeps state, so callers pass the values last collected. A nullopt model type takes
 * the non-softwood wording and a nullopt unit system takes the imperial wording. SiteHelp also
 * reads the site-index range and class count of the species' group from the species-site table.
 */
#include "guidance_text.h"

#include "number_text.h"
#include "run_definition.h"
#include "species_sites.h"

namespace kvr {

const char* const kOptionsHelpText =
    "Please Select an option to the left to continue. All the steps must be completed in order for program to run "
    "correctly.";

// SpeciesHelp returns this text unchanged for every species but one, and puts it first for that
// one.
const char* const kSpeciesHelpText = "Select the species which is the most dominant in your stand.";

const char* const kStockingHelpText =
    "Enter expected stocking at rotation as a percentage from 1% to 100% (inclusive). "
    "This is the proportion of the stand area without openings. "
    "All full stocking yields(100% stocking) are multiplied by this percentage to give actual yields.";

// Names metric units only; once step button 7 is pressed, TreatmentHelp supplies a text that
// follows the unit system.
const char* const kResetTreatmentHelpText =
    "Enter the age or diameter at which a precommerical or commercial thinning is to be simulated. "
    "Specify precommercial thinning (performed before stand is 9 m tall) in spacing. "
    "Specified spacing must be between 1.2 m and 3.0 m for softwood & 1.8 m and 3.0 m for hardwood. "
    "Specify commercial thinning (performed after stand averages 14 cm in diameter) as a percentage basal area "
    "reduction. "
    "Basal area reductions must be between 10 and 60 percent.";

// Unlike the guidance texts, this question breaks its lines with CR LF pairs, and the blanks after
// the first break indent its second line.
const char* const kAdvancedModeQuestion =
    "Enabling advanced mode will cause all input to be reset, \r\n"
    "        and invalid input will be ignored from now on.\r\n\r\n"
    "Are you sure you want to enable advanced user mode?";

const char* const kAdvancedModeTitle = "Confirm selection";

std::string RegenerationHelp(std::optional<ModelKind> modelType, bool plantation, std::optional<Units> unitSystem) {
    // The model is checked before the plantation flag, so a hardwood or not-yet-collected model
    // gets this sentence even when plantation is false.
    if (modelType != ModelKind::Softwood) return "Plantation option not enabled for hardwood model.";
    // A natural softwood stand gets an empty text.
    if (!plantation) return {};
    // Only an explicit metric choice gets the metric spacings; nullopt falls through to the
    // imperial text.
    if (unitSystem == Units::Metric)
        return "Please enter X and Y dimension spacings of minimum lengths: 1.2 m x 1.2 m (6729/ha) and of maximum "
               "lengths: 3.0 m x 3.0 m (1077/ha).\n"
               "As well, the ratio between the two dimensions must not exceed 2:1.";
    return "Please enter X and Y dimension spacings of minimum lengths: 4 ft x 4 ft (2723/ac) and of maximum "
           "lengths: 10 ft x 10 ft (436/ac).\n"
           "As well, the ratio between the two dimensions must not exceed 2:1 for either dimension.";
}

std::string SpeciesHelp(std::string_view selectedSpecies) {
    // The comparison is exact and case-sensitive, so only this caption gets the extra note.
    if (selectedSpecies == "Norway Spruce")
        return std::string(kSpeciesHelpText) +
               "\nNorway Spruce will normally achieve four (4) LC classes higher than other (native) species.";
    return kSpeciesHelpText;
}

std::string SiteHelp(std::optional<ModelKind> modelType, std::string_view speciesCaption, bool siteIndexChosen,
                     std::optional<Units> unitSystem) {
    std::string text =
        "Enter the Site Index or Land Capability (LC) based on the Softwood Land Capability curves found in the "
        "Elderholm Forestry Field Handbook (1993; pg1,2).";
    // Without a site-index choice, only the opening sentence is shown and no table lookup happens.
    if (!siteIndexChosen) return text;
    const bool metric = unitSystem == Units::Metric;
    // The first argument is false for a hardwood or not-yet-collected model type.
    const SpeciesSite& site = SiteOfCaption(modelType == ModelKind::Softwood, speciesCaption);
    const SiteIndexRange& range = metric ? site.metres : site.feet;
    const char* const unit = metric ? " m" : " ft";
    // The upper Land Capability bound is the group's class count, so a group with 8 classes reads
    // "1-8".
    return text + "\nThe Site Index can range from " + GeneralForm(range.low) + unit + " to " + GeneralForm(range.high) +
           unit + ". This corresponds to Land Capabilities ranging from 1-" + std::to_string(site.landCapClasses) +
           " cubic meters per hectare year.";
}

std::string LengthHelp(bool softwood, bool byRotAge, bool metric) {
    // A hardwood stand always gets the rotation-age text, whatever byRotAge and metric say.
    if (!softwood)
        return "Enter the length of the simulation as a Rotation Age.\n"
               "Rotation Age: Minimum = 20 years, Maximum = 120 years";
    std::string text =
        "Enter the length of the simulation as either the ending stump age (Rotation Age) or average diameter at "
        "breast height (Rotation DBH). \n";
    // Rotation age is checked before units because an age is in years under either system.
    if (byRotAge) return text + "Rotation Age: Minimum = 20 years, Maximum = 120 years";
    if (metric) return text + "Rotation DBH: Minimum = 10 cm, Maximum = 50 cm";
    return text + "Rotation DBH: Minimum = 4 in, Maximum = 20 in";
}

// A nullopt unit system gets the imperial sentences.
std::string TreatmentHelp(std::optional<Units> unitSystem) {
    std::string text = "Enter the age or diameter at which a precommerical or commercial thinning is to be simulated.  ";
    if (unitSystem == Units::Metric)
        text +=
            "Specify precommercial thinning (performed before stand is 9 m tall) in spacing.  "
            "Specified spacing must be between 1.2 m and 3.0 m for softwood and 1.8 m and 3.0 m for hardwood.  "
            "Specify commercial thinning (performed after stand averages 14 cm in diameter) as a percentage basal "
            "area reduction.  ";
    else
        text +=
            "Specify precommercial thinning (performed before stand is 30 ft tall) in spacing.  "
            "Specified spacing must be between 4 ft and 10 ft for softwood and 6 and 10 ft for hardwood.  "
            "Specify commercial thinning (performed after stand averages 5.5 inches in diameter) as a percentage "
            "basal area reduction.  ";
    // Both unit systems end with the same basal-area limits and the note on treatment 2.
    return text + "Basal area reductions must be between 10 and 60 percent.\nNote: Treatment 2 can only be a commercial thinning.";
}

}  // namespace kvr
