/*
 * Converts box texts to numbers and derives the planting density, its display text and a species'
 * Land Capability class entries.
 */
#include "step_values.h"

#include <limits>

#include "number_text.h"
#include "species_sites.h"

namespace kvr {

double ValueOf(std::string_view text) { return LeadingNumber(text); }

std::int16_t WholeValueOf(std::string_view text) {
    std::int32_t whole = ToWholeHalfEven(ValueOf(text));
    // The rounded value is clamped to the int16 range; for example, "40000" gives 32767.
    if (whole > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (whole < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(whole);
}

double PlantingDensity(double spacingX, double spacingY, bool metric) {
    // A zero spacing yields a density of zero instead of dividing by zero.
    if (spacingX == 0 || spacingY == 0) return 0;
    const double side = metric ? 100.0 : 208.7295;
    return RoundHalfEven((side / spacingY) * (side / spacingX), 2);
}

std::string DensityText(double density, std::string_view decimalPoint) {
    std::string text = GeneralForm(density);
    // Only the first point is replaced; for example, a text "1234.5" with "," gives "1234,5".
    if (std::size_t point = text.find('.'); point != std::string::npos) text.replace(point, 1, decimalPoint);
    return text;
}

int LandCapClassCount(bool softwood, std::string_view species) {
    return SiteOfCaption(softwood, species).landCapClasses;
}

std::vector<std::string> LandCapEntries(int count) {
    std::vector<std::string> entries;
    // A count of 3 gives " 1", " 2" and " 3"; a count of zero or less gives no entries.
    for (int i = 1; i <= count; ++i) entries.push_back(" " + std::to_string(i));
    return entries;
}

}  // namespace kvr
