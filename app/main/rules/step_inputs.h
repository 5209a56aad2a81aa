#pragma once

// A snapshot of the inputs of the seven steps of the main window, and the result of checking
// them. The checks and the collecting chain work on this snapshot, so that they run without a
// window; the main window fills it from its controls just before each check.

#include <cstdint>
#include <string>

#include "run_definition.h"

namespace kvr {

struct StepInputs {
    // Step 1
    bool softwood = false;  // Choose_Swd
    bool hardwood = false;  // Choose_Hwd
    bool metric = false;    // choose_Metric
    bool imperial = false;  // choose_Imperial
    // Step 2
    bool natural = false;     // chkNat
    bool plantation = false;  // chkPlant
    std::string spacingX;     // spac1
    std::string spacingY;     // spac2
    // Step 3
    bool speciesSelected = false;  // an entry of lstSpecies is selected
    std::string selectedSpecies;   // its text
    std::string speciesCaption;    // Step3_Spec, which the species rules read
    // Step 4
    bool landCap = false;        // choose_Land
    bool siteIndex = false;      // choose_Site
    bool classSelected = false;  // an entry of Lcap is selected
    std::string selectedClass;   // its text (" 1" ...)
    std::string site;            // Site
    // Step 5
    std::string stocking;  // Stocking_Index
    // Step 6
    bool byRotAge = false;  // Step6_opt1
    bool byRotDBH = false;  // Step6_opt2
    std::string rotAge;     // txtRotAge
    std::string rotDBH;     // txtRotDBH
    // Step 7
    bool t1ByAge = false;  // Step7_T1Age
    bool t1ByDbh = false;  // Step7_T1DBH
    std::string age1, dbh1, ba1, spacing, age2, ba2;
    bool ba1Enabled = false;
    bool spacingEnabled = false;
    bool ba2Enabled = false;
    std::string stemsAtTreatment1;  // tf_textbox
};

// What the checks read besides the inputs: the definition and unit system as last collected,
// and whether advanced mode is on.
struct ValidationContext {
    const RunDefinition& definition;
    std::optional<Units> unitSystem;
    bool advancedMode = false;
};

// The result of the last check: the message of the failed rule, whether a rule failed, and
// the step to bring up (kept from an earlier failure when a check passes).
struct ValidationResult {
    std::string ErrMsg;
    bool ErrFlag = false;
    std::int16_t ErrStep = 0;
};

}  // namespace kvr
