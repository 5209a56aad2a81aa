/*
 * Reads and checks the texts of a chart axis's scale boxes. BoxNumber trims spaces and tabs,
 * accepts only a plain decimal with an optional exponent, and returns its value when finite.
 * ReadAxisScale applies it to Max, Min and the two division counts in that order and stops at the
 * first problem, whose message names the axis and the box. ScaleText writes a value back as a box
 * shows it.
 */
#include "chart_options_input.h"

#include <cmath>

#include "number_text.h"

namespace kvr {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

// Sign, digits with at most one ".", at least one digit, then an optional exponent.
bool IsDecimalNumber(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    int digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    // Digits on either side of the point count, so ".5" and "5." pass, while "." and "-" fail.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        int exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
        // An "e" must be followed by digits: "1e" and "1e+" fail, and "1e3" passes.
        if (exponentDigits == 0) return false;
    }
    // Anything left after the number, as in "1,000" or "5 m", fails the whole text.
    return i == text.size();
}

std::string Quoted(const std::string& axisCaption, const char* boxCaption) {
    return "The " + axisCaption + " box \"" + boxCaption + "\"";
}

// A bound, or the reason it is not one.
std::optional<double> Bound(const std::string& text, const std::string& axisCaption,
                            const char* boxCaption, std::string& problem) {
    const std::optional<double> value = BoxNumber(text);
    if (!value) {
        problem = Quoted(axisCaption, boxCaption) + " must hold a number.";
    } else if (std::fabs(*value) > kMaxScaleBound) {
        problem = Quoted(axisCaption, boxCaption) + " must hold a number from -1E+15 to 1E+15.";
    } else {
        return value;
    }
    return std::nullopt;
}

std::optional<int> Divisions(const std::string& text, int least) {
    const std::optional<double> value = BoxNumber(text);
    if (!value) return std::nullopt;
    // Fractions are rounded before the range check, so a box holding 4.2 counts as 4.
    const double whole = RoundHalfEven(*value, 0);
    // least is 1 for major and 0 for minor divisions; kMaxAxisDivisions caps both.
    if (whole < least || whole > kMaxAxisDivisions) return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

std::optional<double> BoxNumber(const std::string& text) {
    const std::string trimmed = Trimmed(text);
    // The form is checked before LeadingNumber reads the text, so trailing text is refused rather
    // than read past.
    if (!IsDecimalNumber(trimmed)) return std::nullopt;
    const double value = LeadingNumber(trimmed);
    // A value that comes out non-finite is refused as well.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

AxisScaleReading ReadAxisScale(const std::string& axisCaption, const AxisScaleTexts& texts) {
    AxisScaleReading reading;
    // Max is read before Min, so when both boxes are bad, the message names Max.
    const std::optional<double> maximum = Bound(texts.max, axisCaption, "Max:", reading.problem);
    if (!maximum) return reading;
    const std::optional<double> minimum = Bound(texts.min, axisCaption, "Min:", reading.problem);
    if (!minimum) return reading;
    // Equal bounds fail too: Min 5 with Max 5 is refused.
    if (!(*minimum < *maximum)) {
        reading.problem = Quoted(axisCaption, "Min:") + " must hold a number below its \"Max:\".";
        return reading;
    }
    const std::optional<int> major = Divisions(texts.majorDivisions, 1);
    if (!major) {
        reading.problem = Quoted(axisCaption, "Major Div:") + " must hold a whole number from 1 to " +
                          std::to_string(kMaxAxisDivisions) + ".";
        return reading;
    }
    const std::optional<int> minor = Divisions(texts.minorDivisions, 0);
    if (!minor) {
        reading.problem = Quoted(axisCaption, "Minor Div:") + " must hold a whole number from 0 to " +
                          std::to_string(kMaxAxisDivisions) + ".";
        return reading;
    }
    // entry is set only when every box passed; on any problem it stays as the reading was created.
    reading.entry = AxisScaleEntry{*maximum, *minimum, *major, *minor};
    return reading;
}

std::string ScaleText(double value) { return GeneralForm(value); }

}  // namespace kvr
