#pragma once

// The fixed-width text of a growth model's output: the years-to-breast-height line that opens
// each stand's table and the 287-character yield rows. Both models write through these, so
// KVR's readers can rely on one layout.
//
// Every value is written in fixed-point form, rounded to the nearest (an exact half of the
// float's binary value to the even digit), always with a decimal point, right-aligned in its
// field. A value below 1 loses its leading "0" only when it would otherwise be one character
// too wide; a negative value that rounds to zero has no sign; a value that still does not fit
// (or is not finite) fills its field with "*".

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kvr {

// Columns 2 to 26 of a row, SAGE to CSMAI, in the row's order.
inline constexpr std::size_t kYieldRowValueCount = 25;
using YieldRowValues = std::array<float, kYieldRowValueCount>;
// The same 25 values as texts, as a table shows them.
using YieldRowTexts = std::array<std::string, kYieldRowValueCount>;

// The place of each value among the 25.
enum YieldColumn : std::size_t {
    kSage, kTdbh, kMdbh, kSdbh, kTba, kMba, kSba, kTf, kMf, kSf, kTh, kMh, kSh,
    kTvol, kMvol, kSvol, kTmai, kMmai, kSmai, kCtvol, kCmvol, kCsvol, kCtmai, kCmmai, kCsmai,
};

inline constexpr std::size_t kYieldRowLength = 287;  // without the line end
inline constexpr std::size_t kYtbhLineLength = 10;

// Writes `value` into exactly `width` characters at `out` with `decimals` decimals (0 to 6).
void WriteFixedField(char* out, float value, int width, int decimals);

// Writes `value` as a plain integer right-aligned in exactly `width` characters.
void WriteIntegerField(char* out, std::int32_t value, int width);

// Appends the YTBH line (the value with 0 decimals in 10 characters) and CR LF.
void AppendYtbhLine(std::string& out, float ytbh);

// Appends one yield row (RECID, then the 25 values in their widths and decimals) and CR LF.
void AppendYieldRow(std::string& out, std::int32_t recid, const YieldRowValues& values);

}  // namespace kvr
