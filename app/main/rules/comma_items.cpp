#include "comma_items.h"

namespace kvr {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::string> CommaItemReader::ReadText() { return Read(false); }

std::optional<std::string> CommaItemReader::ReadNumberText() { return Read(true); }

std::optional<std::string> CommaItemReader::Read(bool endsAtBlank) {
    if (AtEnd()) return std::nullopt;
    while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    const std::size_t start = pos_;
    while (pos_ < bytes_.size()) {
        const char c = bytes_[pos_];
        if (c == ',' || IsLineEnd(c) || (endsAtBlank && c == ' ')) break;
        ++pos_;
    }
    std::string item(bytes_.substr(start, pos_ - start));

    // Step over what ended the item. A number that ended at a blank also swallows the blanks
    // after it and one comma, so that "12 , 13" gives two items, not three.
    if (endsAtBlank) {
        while (pos_ < bytes_.size() && bytes_[pos_] == ' ') ++pos_;
    }
    if (pos_ < bytes_.size()) {
        const char c = bytes_[pos_];
        if (c == ',') {
            // A comma that closes a line ("a,<CR LF>") leaves one more, empty item there.
            ++pos_;
        } else if (c == '\r') {
            ++pos_;
            if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
        } else if (c == '\n') {
            ++pos_;
        }
    }
    return item;
}

}  // namespace kvr
