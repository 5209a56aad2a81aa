/*
 * Converts between Qt strings and Latin-1 bytes, one byte per character, refusing any character
 * above U+00FF.
 */
#include "latin1_text.h"

namespace kvr {

std::optional<std::string> ToLatin1Text(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        // A UTF-16 code unit above 0xFF, surrogates included, refuses the whole text.
        if (c.unicode() > 0xFF) return std::nullopt;
        bytes += static_cast<char>(c.unicode());
    }
    return bytes;
}

QString FromLatin1Text(std::string_view bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace kvr
