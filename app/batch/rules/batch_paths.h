#pragma once

// The rules of the batch panel that need no window: which paths name a file, which buttons
// are enabled, and how the report path follows the HTML box.

#include <string>
#include <string_view>

namespace kvr {

// The texts the path boxes show in place of a path; none of them is a valid file name.
inline constexpr const char* kNoInputSelected = "<< No Input Selected >>";
inline constexpr const char* kInputError = "<< ERROR. Select a file >>";
inline constexpr const char* kNoOutputSelected = "<< No Output File Selected >>";
inline constexpr const char* kOutputError = "<< Error: Select a file >>";

// A Windows drive prefix: a letter, ":" and "\".
bool HasDrivePrefix(std::string_view path);

// Whether a path can name a file: more than 3 characters; none of ? " : * | < > behind a
// drive prefix; "/" separates folders, and a path that names a folder (ending in "/", "."
// or "..", or an existing folder) is not valid. `path` is UTF-8; whether the file or its
// folder exists is not checked.
bool IsValidFileName(std::string_view path);

struct BatchButtons {
    bool editBatBtn = false;
    bool appendMakeBtn = false;
    bool viewBatBtn = false;
    bool startBtn = false;
    bool sequenceButtons = false;  // Edit Plot Number, Edit, Delete and Copy of a sequence
};

// `UpdateBatchButtons`: the buttons that need the batch file, the report, both, or a selected
// sequence. Select File, New and Cancel are always enabled.
BatchButtons BatchButtonsFor(std::string_view batchIn, std::string_view batchOut, bool entrySelected);

// The extension of a report path: the text behind the last point of its file name, empty
// when the file name has none.
std::string ReportExtension(std::string_view path);

// True for "html" and "htm" (lower case only).
bool IsHtmlExtension(std::string_view extension);

// The report path with the extension of its file name replaced by "html" or "txt"; a file
// name without a point gets one and the extension. Folders are never changed.
std::string WithReportExtension(std::string_view path, bool html);

}  // namespace kvr
