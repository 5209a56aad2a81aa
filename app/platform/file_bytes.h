#pragma once

// Whole-file reading and writing for the files that KVR's windows open and save. A file is
// read or written completely within one call; writing goes through a temporary file that
// replaces the old one only when everything was written, so a failed save leaves the old file
// as it was.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

// The file's bytes; nullopt when it cannot be opened or read, with the reason in `error`
// when one is given.
std::optional<std::string> ReadFileBytes(const QString& path, QString* error = nullptr);

// True when the file now holds exactly `bytes`; otherwise the reason goes to `error` when
// one is given.
bool SaveFileBytes(const QString& path, std::string_view bytes, QString* error = nullptr);

}  // namespace kvr
