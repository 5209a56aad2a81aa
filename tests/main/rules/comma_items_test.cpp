#include "comma_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kvr {
namespace {

std::vector<std::string> AllTextItems(std::string_view bytes) {
    CommaItemReader reader(bytes);
    std::vector<std::string> items;
    while (auto item = reader.ReadText()) items.push_back(*item);
    return items;
}

using Items = std::vector<std::string>;

TEST(CommaItemReader, SplitsTextItemsAtCommasAndLineEnds) {
    struct Case { const char* bytes; Items items; };
    const Case cases[] = {
        {"a,b\r\nc\r\n", {"a", "b", "c"}},
        {"a,b\nc", {"a", "b", "c"}},                     // LF and no final line end
        {"a\rb", {"a", "b"}},                            // a lone CR ends a line too
        {"  Red Spruce ,x\r\n", {"Red Spruce ", "x"}},    // leading blanks only are skipped
        {"a\tb,c\r\n", {"a\tb", "c"}},                   // a TAB stays inside a text item
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},              // a blank line gives one empty item
        {"a,\r\nb\r\n", {"a", "", "b"}},                 // a comma before the line end
        {",,\r\n", {"", "", ""}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(AllTextItems(c.bytes), c.items) << c.bytes;
}

TEST(CommaItemReader, EndsNumberItemsAlsoAtABlank) {
    CommaItemReader reader("12 13, 14 ,15\r\n16");
    Items items;
    while (auto item = reader.ReadNumberText()) items.push_back(*item);
    EXPECT_EQ(items, (Items{"12", "13", "14", "15", "16"}));
}

}  // namespace
}  // namespace kvr
