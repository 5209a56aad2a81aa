#include "yield_row.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace kvr {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

struct FieldLayout {
    int width;
    int decimals;
};

// SAGE to CSMAI.
constexpr FieldLayout kRowLayout[kYieldRowValueCount] = {
    {10, 0},                                   // SAGE
    {10, 1}, {10, 1}, {10, 1},                 // TDBH MDBH SDBH
    {10, 1}, {10, 1}, {10, 1},                 // TBA MBA SBA
    {12, 0}, {10, 0}, {10, 0},                 // TF MF SF
    {10, 1}, {10, 1}, {10, 1},                 // TH MH SH
    {10, 0}, {10, 0}, {10, 0},                 // TVOL MVOL SVOL
    {10, 3}, {10, 3}, {10, 3},                 // TMAI MMAI SMAI
    {10, 0}, {10, 0}, {10, 0},                 // CTVOL CMVOL CSVOL
    {10, 3}, {10, 3}, {10, 3},                 // CTMAI CMMAI CSMAI
};

// |value| x 10^decimals rounded to a whole number, exactly: the float is m x 2^e with a
// 24-bit m, so m x 10^decimals fits 64 bits and the binary fraction decides the rounding.
// False when the result would exceed every field we write (or the value is not finite).
bool ScaledMagnitude(float value, int decimals, std::uint64_t& scaled) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const int biased = static_cast<int>((bits >> 23) & 0xFFu);
    if (biased == 0xFF) return false;
    std::uint64_t mantissa = bits & 0x7FFFFFu;
    int exponent;
    if (biased == 0) {
        exponent = 1 - 127 - 23;
    } else {
        mantissa |= 0x800000u;
        exponent = biased - 127 - 23;
    }
    const std::uint64_t numerator = mantissa * kPowersOfTen[decimals];  // below 2^44
    if (exponent >= 0) {
        if (exponent > 16) return false;  // at least 2^39 x 10^decimals: wider than any field
        scaled = numerator << exponent;
        return true;
    }
    const int shift = -exponent;
    if (shift >= 60) {
        scaled = 0;  // below 2^-16
        return true;
    }
    std::uint64_t whole = numerator >> shift;
    const std::uint64_t rest = numerator & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (whole & 1u) != 0)) ++whole;
    scaled = whole;
    return true;
}

void FillStars(char* out, int width) { std::memset(out, '*', static_cast<std::size_t>(width)); }

}  // namespace

void WriteFixedField(char* out, float value, int width, int decimals) {
    std::uint64_t scaled = 0;
    if (!ScaledMagnitude(value, decimals, scaled)) {
        FillStars(out, width);
        return;
    }
    const bool negative = std::signbit(value) && scaled != 0;
    // Digits right to left into a scratch buffer: decimals, point, whole part.
    char text[32];
    char* end = text + sizeof text;
    char* p = end;
    std::uint64_t whole = scaled / kPowersOfTen[decimals];
    std::uint64_t fraction = scaled % kPowersOfTen[decimals];
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    *--p = '.';
    if (whole == 0) {
        const int lengthWithZero = (negative ? 1 : 0) + 1 + 1 + decimals;
        if (lengthWithZero != width + 1) *--p = '0';
    } else {
        while (whole != 0) {
            *--p = static_cast<char>('0' + whole % 10);
            whole /= 10;
        }
    }
    if (negative) *--p = '-';
    const int length = static_cast<int>(end - p);
    if (length > width) {
        FillStars(out, width);
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + (width - length), p, static_cast<std::size_t>(length));
}

void WriteIntegerField(char* out, std::int32_t value, int width) {
    char text[16];
    char* end = text + sizeof text;
    char* p = end;
    std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                        : static_cast<std::uint32_t>(value);
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) *--p = '-';
    const int length = static_cast<int>(end - p);
    if (length > width) {
        FillStars(out, width);
        return;
    }
    std::memset(out, ' ', static_cast<std::size_t>(width - length));
    std::memcpy(out + (width - length), p, static_cast<std::size_t>(length));
}

void AppendYtbhLine(std::string& out, float ytbh) {
    const std::size_t start = out.size();
    out.resize(start + kYtbhLineLength + 2);
    char* p = out.data() + start;
    WriteFixedField(p, ytbh, static_cast<int>(kYtbhLineLength), 0);
    p[kYtbhLineLength] = '\r';
    p[kYtbhLineLength + 1] = '\n';
}

void AppendYieldRow(std::string& out, std::int32_t recid, const YieldRowValues& values) {
    const std::size_t start = out.size();
    out.resize(start + kYieldRowLength + 2);
    char* p = out.data() + start;
    WriteIntegerField(p, recid, 10);
    p += 10;
    for (std::size_t i = 0; i < kYieldRowValueCount; ++i) {
        *p++ = ' ';
        WriteFixedField(p, values[i], kRowLayout[i].width, kRowLayout[i].decimals);
        p += kRowLayout[i].width;
    }
    *p++ = '\r';
    *p = '\n';
}

}  // namespace kvr
