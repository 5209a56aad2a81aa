#include "yield_row.h"

#include <cmath>

namespace kvr {
namespace {

constexpr std::uint64_t kPowersOfTen[] = {
    1u, 10u, 100u, 1000u, 10000u, 100000u, 1000000u, 10000000u, 100000000u, 1000000000u,
    10000000000u, 100000000000u, 1000000000000u, 10000000000000u, 100000000000000u,
    1000000000000000u, 10000000000000000u, 100000000000000000u, 1000000000000000000u,
    10000000000000000000u};

// True when v has more than `room` digits.
bool Wider(std::uint64_t v, int room) {
    if (room >= 20) return false;
    return room <= 0 || v >= kPowersOfTen[room];
}

constexpr double kTwoTo52 = 4503599627370496.0;

// |value| x 10^decimals rounded to a whole number, an exact half to even. The product is
// exact in double (24 + 20 bits), and adding and removing 2^52 rounds it to a whole number in
// the default rounding mode, so the result is the exact rounding of the float's value. False
// when the value is not finite or far too large for any field.
bool ScaledMagnitude(float value, std::uint64_t unit, std::uint64_t& scaled) {
    const double magnitude = std::fabs(static_cast<double>(value)) * static_cast<double>(unit);
    if (!(magnitude < kTwoTo52)) return false;
    scaled = static_cast<std::uint64_t>((magnitude + kTwoTo52) - kTwoTo52);
    return true;
}

void FillStars(char* out, int width) {
    for (int i = 0; i < width; ++i) out[i] = '*';
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the digits of v so that the last one lands just before `end`; returns the first.
char* WriteDigits32(char* end, std::uint32_t v) {
    while (v >= 100) {
        const std::size_t pair = static_cast<std::size_t>(v % 100) * 2;
        v /= 100;
        end -= 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    }
    if (v >= 10) {
        const std::size_t pair = static_cast<std::size_t>(v) * 2;
        end -= 2;
        end[0] = kDigitPairs[pair];
        end[1] = kDigitPairs[pair + 1];
    } else {
        *--end = static_cast<char>('0' + v);
    }
    return end;
}

// The same for a whole part that may exceed 32 bits (rare: only TF can be that wide).
char* WriteDigits(char* end, std::uint64_t v) {
    while (v > 0xFFFFFFFFu) {
        *--end = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    return WriteDigits32(end, static_cast<std::uint32_t>(v));
}

// Writes the value's text right-aligned into out[0, width), which already holds blanks.
template <int Decimals>
void WriteFixedOverBlanks(char* out, float value, int width) {
    constexpr std::uint64_t unit = kPowersOfTen[Decimals];
    std::uint64_t scaled = 0;
    if (!ScaledMagnitude(value, unit, scaled)) {
        FillStars(out, width);
        return;
    }
    const bool negative = std::signbit(value) && scaled != 0;
    const std::uint64_t whole = scaled / unit;
    const int wholeRoom = width - 1 - Decimals - (negative ? 1 : 0);  // room for the whole part
    if (whole == 0 ? wholeRoom < 0 : Wider(whole, wholeRoom)) {
        FillStars(out, width);
        return;
    }
    char* p = out + width;
    if constexpr (Decimals > 0) {
        std::uint32_t fraction = static_cast<std::uint32_t>(scaled % unit);
        for (int i = 0; i < Decimals; ++i) {
            *--p = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
    }
    *--p = '.';
    if (whole != 0) {
        p = WriteDigits(p, whole);
    } else if (wholeRoom > 0) {
        *--p = '0';  // dropped only when it alone would make the text too wide
    }
    if (negative) *--p = '-';
}

void WriteFixedOverBlanks(char* out, float value, int width, int decimals) {
    switch (decimals) {
    case 0: WriteFixedOverBlanks<0>(out, value, width); break;
    case 1: WriteFixedOverBlanks<1>(out, value, width); break;
    case 2: WriteFixedOverBlanks<2>(out, value, width); break;
    case 3: WriteFixedOverBlanks<3>(out, value, width); break;
    case 4: WriteFixedOverBlanks<4>(out, value, width); break;
    case 5: WriteFixedOverBlanks<5>(out, value, width); break;
    default: WriteFixedOverBlanks<6>(out, value, width); break;
    }
}

void WriteIntegerOverBlanks(char* out, std::int32_t value, int width) {
    const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value);
    const int room = width - (value < 0 ? 1 : 0);
    if (Wider(magnitude, room)) {
        FillStars(out, width);
        return;
    }
    char* p = WriteDigits(out + width, magnitude);
    if (value < 0) *--p = '-';
}

void FillBlanks(char* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out[i] = ' ';
}

}  // namespace

void WriteFixedField(char* out, float value, int width, int decimals) {
    FillBlanks(out, static_cast<std::size_t>(width));
    WriteFixedOverBlanks(out, value, width, decimals);
}

void WriteIntegerField(char* out, std::int32_t value, int width) {
    FillBlanks(out, static_cast<std::size_t>(width));
    WriteIntegerOverBlanks(out, value, width);
}

void AppendYtbhLine(std::string& out, float ytbh) {
    const std::size_t start = out.size();
    out.append(kYtbhLineLength, ' ');
    WriteFixedOverBlanks(out.data() + start, ytbh, static_cast<int>(kYtbhLineLength), 0);
    out += "\r\n";
}

void AppendYieldRow(std::string& out, std::int32_t recid, const YieldRowValues& values) {
    const std::size_t start = out.size();
    out.append(kYieldRowLength, ' ');
    char* p = out.data() + start;
    WriteIntegerOverBlanks(p, recid, 10);
    // Each field after its separating blank: widths 10 (TF 12), decimals by quantity.
    WriteFixedOverBlanks<0>(p + 11, values[0], 10);    // SAGE
    WriteFixedOverBlanks<1>(p + 22, values[1], 10);    // TDBH
    WriteFixedOverBlanks<1>(p + 33, values[2], 10);    // MDBH
    WriteFixedOverBlanks<1>(p + 44, values[3], 10);    // SDBH
    WriteFixedOverBlanks<1>(p + 55, values[4], 10);    // TBA
    WriteFixedOverBlanks<1>(p + 66, values[5], 10);    // MBA
    WriteFixedOverBlanks<1>(p + 77, values[6], 10);    // SBA
    WriteFixedOverBlanks<0>(p + 88, values[7], 12);    // TF
    WriteFixedOverBlanks<0>(p + 101, values[8], 10);   // MF
    WriteFixedOverBlanks<0>(p + 112, values[9], 10);   // SF
    WriteFixedOverBlanks<1>(p + 123, values[10], 10);  // TH
    WriteFixedOverBlanks<1>(p + 134, values[11], 10);  // MH
    WriteFixedOverBlanks<1>(p + 145, values[12], 10);  // SH
    WriteFixedOverBlanks<0>(p + 156, values[13], 10);  // TVOL
    WriteFixedOverBlanks<0>(p + 167, values[14], 10);  // MVOL
    WriteFixedOverBlanks<0>(p + 178, values[15], 10);  // SVOL
    WriteFixedOverBlanks<3>(p + 189, values[16], 10);  // TMAI
    WriteFixedOverBlanks<3>(p + 200, values[17], 10);  // MMAI
    WriteFixedOverBlanks<3>(p + 211, values[18], 10);  // SMAI
    WriteFixedOverBlanks<0>(p + 222, values[19], 10);  // CTVOL
    WriteFixedOverBlanks<0>(p + 233, values[20], 10);  // CMVOL
    WriteFixedOverBlanks<0>(p + 244, values[21], 10);  // CSVOL
    WriteFixedOverBlanks<3>(p + 255, values[22], 10);  // CTMAI
    WriteFixedOverBlanks<3>(p + 266, values[23], 10);  // CMMAI
    WriteFixedOverBlanks<3>(p + 277, values[24], 10);  // CSMAI
    out += "\r\n";
}

}  // namespace kvr
