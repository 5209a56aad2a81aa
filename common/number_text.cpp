/*
 * Rounds and formats numbers through a decimal digit string rather than binary arithmetic.
 * ToDecimal turns a double into at most 15 significant digits with an exponent. RoundDecimal cuts
 * that string to a number of decimals by half-even or half-away-from-zero, and FixedText or
 * ParseDecimal turn the result back into text or a double. The public functions chain these steps.
 * LeadingNumber reads the number at the start of a text, ignoring blanks inside it, and Saturate
 * clamps results into 32 bits.
 */
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kvr {
namespace {

// A finite value as 15 significant decimal digits: value = 0.d1d2...d15 x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits;  // at most 15 digits without trailing zeros; empty for zero
    int exponent = 0;
};

// Fourteen digits after the point give 15 significant digits. For 123.45, the text
// "1.23450000000000e+02" becomes digits "12345" with exponent 3. Zero and non-finite values keep
// empty digits and print as 0.
Decimal ToDecimal(double value) {
    Decimal d;
    if (!std::isfinite(value) || value == 0.0) return d;
    d.negative = value < 0;
    char buffer[64];
    // d.dddddddddddddde±XX
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, 14);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::size_t e = text.find('e');
    d.digits.reserve(15);
    d.digits += text[0];
    d.digits.append(text.substr(2, e - 2));
    int exp10 = 0;
    // from_chars rejects a leading '+', so it is skipped.
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), exp10);
    // d.ddd x 10^e equals 0.dddd x 10^(e+1).
    d.exponent = exp10 + 1;
    d.digits.resize(d.digits.find_last_not_of('0') + 1);
    return d;
}

enum class HalfRule { ToEven, AwayFromZero };

// Rounds the decimal to `decimals` places after the point. Returns the kept digits as a
// digit string and the exponent of the first one, so that the number is 0.digits x 10^exp.
Decimal RoundDecimal(Decimal d, int decimals, HalfRule rule) {
    if (d.digits.empty()) return d;
    // For 123.45 (digits "12345", exponent 3) with 1 decimal, keep is 4, so the digits split as
    // "1234" and "5".
    int keep = d.exponent + decimals;  // digits that stay
    if (keep >= static_cast<int>(d.digits.size())) return d;
    // A negative keep means the value lies below a tenth of the last kept place, e.g. 0.0004 to 2
    // decimals (exponent -3, keep -1), so it rounds to zero.
    if (keep < 0) {
        d.digits.clear();
        return d;
    }
    std::string_view rest(d.digits);
    rest.remove_prefix(static_cast<std::size_t>(keep));
    bool roundUp;
    if (rest[0] > '5') {
        roundUp = true;
    } else if (rest[0] < '5') {
        roundUp = false;
    } else if (rest.find_first_not_of('0', 1) != std::string_view::npos) {
        roundUp = true;
    } else if (rule == HalfRule::AwayFromZero) {
        roundUp = true;
    } else {
        // With keep 0 the preceding digit counts as 0, which is even. So 0.125 to 2 decimals stays
        // 0.12 here, while the away-from-zero rule gives 0.13.
        roundUp = keep > 0 && (d.digits[static_cast<std::size_t>(keep) - 1] - '0') % 2 == 1;
    }
    d.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        // The carry runs left through nines. "999" becomes "1000" with the exponent raised by one,
        // then trims to "1".
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    // Dropping trailing zeros keeps Decimal's invariant, which FixedText relies on to print only
    // significant decimals.
    std::size_t last = d.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        d.digits.clear();
    } else {
        d.digits.resize(last + 1);
    }
    return d;
}

// Fixed-point text with at least `minDecimals` and otherwise only the significant decimals.
std::string FixedText(const Decimal& d, int minDecimals) {
    std::string text;
    // Zero is printed without a sign, so -0.0004 at 3 decimals gives "0.0".
    if (d.digits.empty()) {
        text = "0";
        if (minDecimals > 0) text += '.' + std::string(static_cast<std::size_t>(minDecimals), '0');
        return text;
    }
    if (d.negative) text += '-';
    int n = static_cast<int>(d.digits.size());
    if (d.exponent <= 0) {
        text += '0';
    } else {
        // Digits "12" with exponent 4 give "1200".
        for (int i = 0; i < d.exponent; ++i) text += i < n ? d.digits[static_cast<std::size_t>(i)] : '0';
    }
    std::string fraction;
    // A negative exponent adds leading zeros to the fraction: "5" with exponent -2 gives ".005".
    for (int i = d.exponent; i < 0; ++i) fraction += '0';
    for (int i = std::max(d.exponent, 0); i < n; ++i) fraction += d.digits[static_cast<std::size_t>(i)];
    while (static_cast<int>(fraction.size()) < minDecimals) fraction += '0';
    if (!fraction.empty()) text += '.' + fraction;
    return text;
}

double ParseDecimal(const Decimal& d) {
    if (d.digits.empty()) return 0.0;
    // Parsing the rounded decimal as text yields the nearest double to it, without the error of
    // scaling in binary.
    std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Newline counts as a blank but CR does not. Blanks anywhere are removed first, so "1 2" reads as
// 12.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of `text` with blanks removed, in a form from_chars reads; empty when
// the text does not begin with a number.
std::string LeadingNumberText(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) compact += c;

    std::string number;
    std::size_t i = 0;
    if (i < compact.size() && (compact[i] == '+' || compact[i] == '-')) {
        if (compact[i] == '-') number += '-';
        ++i;
    }
    bool anyDigit = false;
    while (i < compact.size() && IsDigit(compact[i])) {
        number += compact[i++];
        anyDigit = true;
    }
    if (i < compact.size() && compact[i] == '.') {
        number += '.';
        ++i;
        while (i < compact.size() && IsDigit(compact[i])) {
            number += compact[i++];
            anyDigit = true;
        }
    }
    // A sign or point alone, with no digit, is no number.
    if (!anyDigit) return {};
    // D becomes e. An exponent without digits is dropped, so "1.5e" reads as 1.5.
    if (i < compact.size() && (compact[i] == 'e' || compact[i] == 'E' || compact[i] == 'd' || compact[i] == 'D')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < compact.size() && (compact[j] == '+' || compact[j] == '-')) exponent += compact[j++];
        bool expDigit = false;
        while (j < compact.size() && IsDigit(compact[j])) {
            exponent += compact[j++];
            expDigit = true;
        }
        if (expDigit) number += exponent;
    }
    return number;
}

// NaN gives 0, values beyond the int32 range clamp to its limits, and the rest truncate toward
// zero.
std::int32_t Saturate(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

std::string GeneralForm(double value) {
    // Keeping 400 decimals exceeds any double's digits (even 4.9e-324 has exponent -323), so
    // nothing is cut.
    return FixedText(RoundDecimal(ToDecimal(value), 400, HalfRule::ToEven), 0);
}

std::string PatternOneToThreeDecimals(double value) {
    // Gives between one and three decimals: 2 gives "2.0", 1.23456 gives "1.235", and 0.0005 gives
    // "0.001".
    return FixedText(RoundDecimal(ToDecimal(value), 3, HalfRule::AwayFromZero), 1);
}

double RoundHalfEven(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    return ParseDecimal(RoundDecimal(ToDecimal(value), decimals, HalfRule::ToEven));
}

double WholePart(double value) { return std::floor(value); }

// Rounding happens in decimal first: 2.5 gives 2 and 3.5 gives 4. nearbyint only turns the already
// whole result into an exact whole value.
std::int32_t ToWholeHalfEven(double value) {
    if (!std::isfinite(value)) return Saturate(value);
    return Saturate(std::nearbyint(RoundHalfEven(value, 0)));
}

// Floors toward minus infinity: -1.5 gives -2.
std::int32_t ToWholeFloor(double value) { return Saturate(std::floor(value)); }

double LeadingNumber(std::string_view text) {
    std::string number = LeadingNumberText(text);
    if (number.empty()) return 0.0;
    double value = 0.0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched on overflow and underflow.
        std::size_t e = number.find('e');
        // A negative exponent means underflow: "1e-400" gives 0.0 and "-1e400" gives minus the
        // largest double.
        bool tiny = e != std::string::npos && number[e + 1] == '-';
        bool negative = number[0] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    }
    return value;
}

bool BeginsWithNumber(std::string_view text) { return !LeadingNumberText(text).empty(); }

}  // namespace kvr
