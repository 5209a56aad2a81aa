/*
 * Checks that Latin-1 text conversion turns each Latin-1 character into exactly one byte and back,
 * and refuses any string holding a character outside Latin-1.
 */
#include "latin1_text.h"

#include <gtest/gtest.h>

namespace kvr {
namespace {

TEST(Latin1Text, KeepsEveryLatin1CharacterAsOneByteAndRefusesTheOthers) {
    const QString label = QStringLiteral("Forêt n\u00B0 7");
    const std::optional<std::string> bytes = ToLatin1Text(label);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, "For\xEAt n\xB0 7");
    EXPECT_EQ(FromLatin1Text(*bytes), label);
    // The explicit length keeps the zero byte, so three bytes must give three characters.
    EXPECT_EQ(FromLatin1Text(std::string("\xE6\x00z", 3)).size(), 3);

    // Characters outside Latin-1 would become "?" in the file.
    EXPECT_FALSE(ToLatin1Text(QStringLiteral("plot \u20AC")));
    EXPECT_FALSE(ToLatin1Text(QStringLiteral("/home/\u5C71/stand.kvb")));
    // Empty text is not refused: the result holds an empty string.
    EXPECT_EQ(ToLatin1Text(QString()), std::string());
}

}  // namespace
}  // namespace kvr
