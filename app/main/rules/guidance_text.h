#pragma once

// The texts of the main window's instruction and guidance labels, and of the question that
// switches advanced mode on. A line break inside a guidance text is a single line feed.

#include <string>
#include <string_view>

#include "stand_kinds.h"

namespace kvr {

extern const char* const kOptionsHelpText;     // the instruction shown before any step
extern const char* const kSpeciesHelpText;     // step 3 for any species but Norway Spruce
extern const char* const kStockingHelpText;    // step 5
extern const char* const kResetTreatmentHelpText;  // step 7 until step button 7 is pressed
extern const char* const kAdvancedModeQuestion;
extern const char* const kAdvancedModeTitle;

// Step 2: plantation spacings; `modelType` and `unitSystem` as last collected.
std::string RegenerationHelp(std::optional<ModelKind> modelType, bool plantation, std::optional<Units> unitSystem);

// Step 3, by the selected species.
std::string SpeciesHelp(std::string_view selectedSpecies);

// Step 4: the site-index and class ranges of the stand's group when the site index is chosen.
std::string SiteHelp(std::optional<ModelKind> modelType, std::string_view speciesCaption, bool siteIndexChosen,
                     std::optional<Units> unitSystem);

// Step 6, from the step-1 and step-6 options as they stand.
std::string LengthHelp(bool softwood, bool byRotAge, bool metric);

// Step 7, once step button 7 has been pressed.
std::string TreatmentHelp(std::optional<Units> unitSystem);

}  // namespace kvr
