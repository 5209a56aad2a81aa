#pragma once

// Texts that a person types and that go into KVR's files (plot labels, report and batch file
// paths) cross between Qt's strings and the files' ISO 8859-1 bytes here, and only here.
// A character that Latin-1 cannot hold is refused, never written as "?".

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

// The Latin-1 bytes of `text`; nullopt when a character lies outside Latin-1.
std::optional<std::string> ToLatin1Text(const QString& text);

// The text of Latin-1 bytes (every byte is a character).
QString FromLatin1Text(std::string_view bytes);

}  // namespace kvr
