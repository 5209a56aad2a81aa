#pragma once

// Reading the text files of KVR as comma-delimited items. An item read as text ends at a
// comma or at the end of a line; an item read as a number ends also at a blank. Blanks in
// front of an item are skipped, a blank line gives one empty item, and a TAB inside a line
// does not end a text item. Lines end in CR LF, LF or a lone CR.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kvr {

class CommaItemReader {
public:
    explicit CommaItemReader(std::string_view bytes) : bytes_(bytes) {}

    // The next item as text; nullopt when the file has no item left.
    std::optional<std::string> ReadText();

    // The next item as the text of a number (it ends also at a blank); nullopt at the end.
    std::optional<std::string> ReadNumberText();

    bool AtEnd() const { return pos_ >= bytes_.size(); }

private:
    std::optional<std::string> Read(bool endsAtBlank);

    std::string_view bytes_;
    std::size_t pos_ = 0;
};

}  // namespace kvr
