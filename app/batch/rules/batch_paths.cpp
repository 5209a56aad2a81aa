/*
 * Implements the batch panel's path rules without a window: file-name checks that decide the
 * button states, and the helpers that read or replace a report path's extension. Only "/"
 * separates folders here, so a file name and its extension point are looked for only behind the
 * last "/". IsValidFileName also asks the file system whether the path is an existing folder.
 */
#include "batch_paths.h"

#include <filesystem>
#include <system_error>

namespace kvr {
namespace {

// The file name starts behind the last "/", or at 0 when there is none; a path ending in "/" gives
// an empty name.
std::size_t FileNameStart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string_view::npos ? 0 : slash + 1;
}

// Where the extension's point stands in the file name; npos when the file name has none.
std::size_t ExtensionPoint(std::string_view path) {
    const std::size_t point = path.find_last_of('.');
    return point != std::string_view::npos && point >= FileNameStart(path) ? point : std::string_view::npos;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte letter counts
// once in the length test.
std::size_t CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool IsFolder(std::string_view path) {
    std::error_code error;
    // The error_code overload returns false on failure instead of throwing, so a path that cannot
    // be checked is not taken for a folder.
    return std::filesystem::is_directory(std::filesystem::path(std::string(path)), error);
}

}  // namespace

bool HasDrivePrefix(std::string_view path) {
    if (path.size() < 3) return false;
    const char c = path[0];
    return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && path.substr(1, 2) == ":\\";
}

bool IsValidFileName(std::string_view path) {
    // Example: "a.kv" has 4 characters and passes this test; "C:\" has 3 and fails.
    if (CharacterCount(path) <= 3) return false;
    // The forbidden characters are looked for only behind a drive prefix, so the colon of "C:\" is
    // allowed but any later colon is not.
    const std::string_view rest = HasDrivePrefix(path) ? path.substr(3) : path;
    if (rest.find_first_of("?\":*|<>") != std::string_view::npos) return false;
    const std::string_view name = path.substr(FileNameStart(path));
    if (name.empty() || name == "." || name == "..") return false;
    return !IsFolder(path);
}

BatchButtons BatchButtonsFor(std::string_view batchIn, std::string_view batchOut, bool entrySelected) {
    BatchButtons buttons;
    // Editing and appending need only a valid batch file path; Start also needs a valid report
    // path.
    buttons.editBatBtn = buttons.appendMakeBtn = IsValidFileName(batchIn);
    buttons.viewBatBtn = IsValidFileName(batchOut);
    buttons.startBtn = buttons.editBatBtn && buttons.viewBatBtn;
    buttons.sequenceButtons = entrySelected;
    return buttons;
}

std::string ReportExtension(std::string_view path) {
    const std::size_t point = ExtensionPoint(path);
    if (point == std::string_view::npos) return {};
    return std::string(path.substr(point + 1));
}

bool IsHtmlExtension(std::string_view extension) { return extension == "html" || extension == "htm"; }

std::string WithReportExtension(std::string_view path, bool html) {
    // With no point, substr(0, npos) keeps the whole path: "rep" becomes "rep.txt", and "a.b/rep"
    // becomes "a.b/rep.txt" because that point lies in a folder name.
    std::string result(path.substr(0, ExtensionPoint(path)));
    result += html ? ".html" : ".txt";
    return result;
}

}  // namespace kvr
