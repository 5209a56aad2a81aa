#pragma once

// The eight boxes of the chart options dialog read as axis scales. Every box is checked before
// anything is applied: a text that is not a number, a minimum that is not below its maximum,
// or divisions outside what an axis can draw give a message naming the box, and no scale.

#include <optional>
#include <string>

namespace kvr {

// The largest number of divisions a box takes (a 16-bit whole number).
inline constexpr int kMaxAxisDivisions = 32767;
// The largest size of a scale bound: its text stays a plain number and an axis can span it.
inline constexpr double kMaxScaleBound = 1e15;

struct AxisScaleTexts {
    std::string max;
    std::string min;
    std::string majorDivisions;
    std::string minorDivisions;
};

struct AxisScaleEntry {
    double maximum = 0;
    double minimum = 0;
    int majorDivisions = 0;
    int minorDivisions = 0;
};

struct AxisScaleReading {
    std::optional<AxisScaleEntry> entry;
    std::string problem;  // the message when `entry` is empty
};

// Reads one axis's boxes; `axisCaption` is the caption of the box's group ("X Axis").
// Minimum and maximum are decimal numbers with "." as the point; divisions are whole numbers
// after rounding to the nearest (halves to even), at least 1 major and 0 minor division.
AxisScaleReading ReadAxisScale(const std::string& axisCaption, const AxisScaleTexts& texts);

// The number a whole box holds (blanks around it allowed), or nothing when the text is not
// a decimal number or lies beyond the range of a double.
std::optional<double> BoxNumber(const std::string& text);

// The text the dialog shows for a scale bound or a division count (18, 12.5).
std::string ScaleText(double value);

}  // namespace kvr
