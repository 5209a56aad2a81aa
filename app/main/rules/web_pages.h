#pragma once

// The maker's web pages that the main window opens in the user's browser, and the messages
// for when that fails. The three addresses are the program's settings: change them here.

#include <optional>
#include <string_view>

#include "stand_kinds.h"

namespace kvr {

// Behind "More Information" in step 3 (shown for Norway Spruce).
inline constexpr std::string_view ReportAddress =
    "https://quelmora.example/reports/norway-spruce-growth-and-yield.html";
// Behind "Goto Manual Now" in step 4, by the model type of step 1.
inline constexpr std::string_view SoftwoodHandbookAddress =
    "https://quelmora.example/handbook/softwood-site-classification.html";
inline constexpr std::string_view HardwoodHandbookAddress =
    "https://quelmora.example/handbook/hardwood-site-classification.html";

// The handbook page for the model type that the step-1 summary shows.
std::string_view HandbookAddressFor(std::optional<ModelKind> step1Type);

inline constexpr const char* kBrowserNotFoundTitle = "Browser Not Found";
inline constexpr const char* kBrowserNotFoundText = "Could not find associated Browser";
inline constexpr const char* kUrlFailedTitle = "URL Failed";
inline constexpr const char* kUrlFailedText = "Web Page not Opened";

// The help page, in the program folder beside KVR.
inline constexpr std::string_view kHelpFileName = "kvrhelp.html";

}  // namespace kvr
