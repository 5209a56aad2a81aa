#pragma once

// Whole-file reading and writing for the documents of the main window. A file is read or
// written completely within one call; writing goes through a temporary file that replaces
// the old one only when everything was written, so a failed save leaves the old file as it was.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

// The file's bytes; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileBytes(const QString& path);

// True when the file now holds exactly `bytes`.
bool SaveFileBytes(const QString& path, std::string_view bytes);

}  // namespace kvr
