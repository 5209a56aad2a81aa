/*
 * Tests KVR's number texts. GeneralForm writes up to fifteen significant digits with no trailing
 * zeros. PatternOneToThreeDecimals keeps one to three decimals and rounds halves away from zero,
 * while RoundHalfEven and the whole-number conversions round to even or down and clamp to the
 * int32 range. LeadingNumber reads the number a text begins with, and BeginsWithNumber tells
 * whether there is one. The last test sets a German locale to show that none of these texts follow
 * the process locale.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace kvr {
namespace {

TEST(GeneralForm, WritesUpToFifteenSignificantDigitsWithoutTrailingZeros) {
    struct Case { double value; const char* text; };
    // 0.1 + 0.2 is stored as 0.30000000000000004, and fifteen digits round it to 0.3.
    // 123456789012345678 keeps fifteen digits, 123456789012346, and the remaining places are
    // zeros. -0.0 is written without a sign.
    const Case cases[] = {
        {18, "18"}, {17.5, "17.5"}, {1.0 / 3.0, "0.333333333333333"}, {-3, "-3"},
        {0, "0"}, {-0.0, "0"}, {0.1, "0.1"}, {100, "100"}, {2.0 / 3.0, "0.666666666666667"},
        {123456789012345678.0, "123456789012346000"}, {0.00012, "0.00012"}, {435.68, "435.68"},
        {17.06, "17.06"}, {208.7295, "208.7295"}, {0.1 + 0.2, "0.3"}, {-12.5, "-12.5"},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralForm(c.value), c.text) << c.value;
}

TEST(PatternOneToThreeDecimals, KeepsOneToThreeDecimalsAndRoundsHalvesAwayFromZero) {
    struct Case { double value; const char* text; };
    // 2.0625 is exact in binary, so it is a true half and goes away from zero to 2.063. 9.9995
    // rounds up to 10.000, whose trailing zeros are cut back to one decimal.
    const Case cases[] = {
        {25, "25.0"}, {2.5, "2.5"}, {1.23456, "1.235"}, {2.0625, "2.063"}, {0, "0.0"},
        {0.0005, "0.001"}, {-2.0625, "-2.063"}, {9.9995, "10.0"}, {0.25, "0.25"},
        {3.2808, "3.281"}, {0.1, "0.1"}, {1000, "1000.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(PatternOneToThreeDecimals(c.value), c.text) << c.value;
}

TEST(RoundHalfEven, TakesAnExactHalfToTheEvenDigit) {
    struct Case { double value; int decimals; double rounded; };
    // 17.125 and 0.125 are exact halves in binary, so they go to the even digit. 1.005 is stored
    // just below the half and comes out as 1.00.
    const Case cases[] = {
        {17.125, 2, 17.12}, {17.375, 2, 17.38}, {2.5, 0, 2}, {3.5, 0, 4}, {-2.5, 0, -2},
        {435.6789, 2, 435.68}, {0.125, 2, 0.12}, {1.005, 2, 1.0}, {99.995, 2, 100.0},
        {0.4, 0, 0}, {17.126, 2, 17.13},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(RoundHalfEven(c.value, c.decimals), c.rounded) << c.value;
}

TEST(WholeNumbers, RoundDownOrToEvenAndSaturate) {
    EXPECT_EQ(WholePart(2.9), 2);
    // WholePart takes the floor, so -2.1 gives -3 rather than -2.
    EXPECT_EQ(WholePart(-2.1), -3);
    EXPECT_EQ(ToWholeFloor(-2.1), -3);
    EXPECT_EQ(ToWholeHalfEven(2.5), 2);
    EXPECT_EQ(ToWholeHalfEven(3.5), 4);
    EXPECT_EQ(ToWholeHalfEven(-0.5), 0);
    // Out-of-range values clamp to the int32 limits, NaN gives 0, and infinity gives the maximum.
    EXPECT_EQ(ToWholeHalfEven(9e9), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ToWholeFloor(-9e9), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ToWholeHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ToWholeFloor(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int32_t>::max());
}

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    struct Case { const char* text; double value; bool isNumber; };
    // A space inside a number is skipped ("1 2" gives 12), and "d" marks an exponent like "e". A
    // comma ends the number, an exponent with no digits is dropped ("1E" gives 1), and "." or "-"
    // alone is no number, with value 0.
    const Case cases[] = {
        {"", 0, false}, {"abc", 0, false}, {"12", 12, true}, {"12.5", 12.5, true},
        {" 12.5xyz", 12.5, true}, {"1 2", 12, true}, {"-3", -3, true}, {"+4", 4, true},
        {".5", 0.5, true}, {"5.", 5, true}, {".", 0, false}, {"-", 0, false},
        {"12,5", 12, true}, {"1e3", 1000, true}, {"1E", 1, true}, {"2d2", 200, true},
        {"9e9", 9e9, true}, {"1.2.3", 1.2, true}, {"0", 0, true}, {"\t7\n", 7, true},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
        EXPECT_EQ(BeginsWithNumber(c.text), c.isNumber) << '"' << c.text << '"';
    }
    // An exponent beyond the double range clamps to the largest finite double, and one below it
    // gives 0.
    EXPECT_EQ(LeadingNumber("1e999"), std::numeric_limits<double>::max());
    EXPECT_EQ(LeadingNumber("-1e999"), -std::numeric_limits<double>::max());
    EXPECT_EQ(LeadingNumber("1e-999"), 0.0);
}

TEST(NumberTexts, IgnoreTheProcessLocale) {
    // A desktop program runs with the user's locale; a German one writes decimal commas.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C.UTF-8");
    EXPECT_EQ(GeneralForm(17.5), "17.5");
    EXPECT_EQ(PatternOneToThreeDecimals(2.0625), "2.063");
    EXPECT_DOUBLE_EQ(LeadingNumber("12.5"), 12.5);
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace kvr
