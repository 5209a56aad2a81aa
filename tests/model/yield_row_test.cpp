/*
 * Tests the fixed-width number formatting and the yield-row layout built on it. Field wraps
 * WriteFixedField in a buffer, and Reference rebuilds the same text from snprintf's exact rounding
 * plus the field's rules. This lets the random test compare the two over many values of four
 * kinds.
 */
#include "yield_row.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace kvr {
namespace {

std::string Field(float value, int width, int decimals) {
    // The '?' fill exposes any position that WriteFixedField leaves unwritten.
    std::string text(static_cast<std::size_t>(width), '?');
    WriteFixedField(text.data(), value, width, decimals);
    return text;
}

// The slow reference: printf's exact rounding, then the field's own rules.
std::string Reference(float value, int width, int decimals) {
    char text[128];
    // The float widens to double exactly, so %.*f rounds the float's true value. Ties such as 2.5
    // and 3.5 go to the even digit, as the case table expects.
    std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
    std::string s = text;
    if (decimals == 0) s += '.';
    // A result made only of '-', '0' and '.', such as "-0.000", loses its sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    // When the text is exactly one character too wide, the 0 before the point is dropped, so
    // "-0.500" fits width 5 as "-.500".
    if (static_cast<int>(s.size()) == width + 1) {
        const std::size_t zero = s[0] == '-' ? 1 : 0;
        if (s[zero] == '0' && s[zero + 1] == '.') s.erase(zero, 1);
    }
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

TEST(FixedField, FollowsTheFieldRules) {
    struct Case {
        float value;
        int width, decimals;
        const char* text;
    } cases[] = {
        {8.4f, 10, 0, "        8."},
        {0.5f, 10, 3, "     0.500"},
        {-0.0004f, 10, 3, "     0.000"},   // rounds to zero: no sign
        {-12.25f, 10, 1, "     -12.2"},   // exact half to the even digit
        {2.5f, 10, 0, "        2."},
        {3.5f, 10, 0, "        4."},
        {1000.0f, 12, 0, "       1000."},
        {123456789.0f, 10, 0, "123456792."},
        {1234567890.0f, 10, 0, "**********"},
        {1e12f, 12, 0, "************"},
        {-0.5f, 5, 3, "-.500"},            // the "0" goes when it alone makes it too wide
        {0.5f, 4, 3, ".500"},
        {0.5f, 3, 3, "***"},
        {std::nanf(""), 10, 1, "**********"},
        {INFINITY, 10, 1, "**********"},
        {0.0f, 10, 3, "     0.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Field(c.value, c.width, c.decimals), c.text) << c.value;
    }
}

TEST(FixedField, AgreesWithExactRoundingOverManyValues) {
    // The fixed seed makes every run check the same values.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> uniform(-2000.0f, 200000.0f);
    const int layouts[][2] = {{10, 0}, {10, 1}, {10, 3}, {12, 0}};
    for (int i = 0; i < 200000; ++i) {
        float value;
        switch (i % 4) {
        case 0: value = std::bit_cast<float>(bits(random)); break;  // any float
        case 1: value = uniform(random); break;
        case 2: value = std::ldexp(static_cast<float>(bits(random) % 4096), -(i % 13)); break;  // halves
        // Multiples of 0.001 in [−1000, 1000], whose floats lie just off the decimals they were
        // made from.
        default: value = static_cast<float>(static_cast<int>(bits(random) % 2000001) - 1000000) / 1000.0f;
        }
        // Reference has no rule for NaN or infinity, since snprintf would print words, so those
        // are covered only by the case table.
        if (!std::isfinite(value)) continue;
        for (const auto& layout : layouts) {
            ASSERT_EQ(Field(value, layout[0], layout[1]), Reference(value, layout[0], layout[1]))
                << std::hexfloat << value;
        }
    }
}

TEST(YieldRow, Is287CharactersWithTheRecidFirst) {
    YieldRowValues values{};
    // Each value is its index plus 0.25, so a field's digits show which value it holds: TF at
    // offset 88 is values[7] and CSMAI at 277 is values[24].
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) + 0.25f;
    std::string text;
    AppendYieldRow(text, 17, values);
    ASSERT_EQ(text.size(), kYieldRowLength + 2);
    EXPECT_EQ(text.substr(kYieldRowLength), "\r\n");
    EXPECT_EQ(text.substr(0, 21), "        17         0.");
    EXPECT_EQ(text.substr(88, 12), "          7.");   // TF, 12 wide
    // This 10-wide field ends at 287, so it is the last one before the "\r\n".
    EXPECT_EQ(text.substr(277, 10), "    24.250");    // CSMAI, 3 decimals
    std::string line;
    AppendYtbhLine(line, 8.4f);
    EXPECT_EQ(line, "        8.\r\n");
    std::string negative;
    // The lowest int needs 11 characters, one more than the 10-wide recid field, so it prints as
    // stars.
    AppendYieldRow(negative, -2147483647 - 1, values);
    EXPECT_EQ(negative.substr(0, 10), "**********");
}

}  // namespace
}  // namespace kvr
