#pragma once

// How the main window reads the numbers typed into its boxes, and the figures derived from
// them that several steps show.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

// The number a box's text begins with ("." always; empty or non-numeric text reads 0).
double ValueOf(std::string_view text);

// The whole number of a box's value for a 16-bit field: halves to the even neighbour,
// saturated at the 16-bit range so that a text such as "9e9" stays defined.
std::int16_t WholeValueOf(std::string_view text);

// Planting density of a plantation in stems per ha (metric) or per acre (imperial), rounded
// to 2 decimals. A zero spacing (possible in advanced mode or from a loaded file) gives 0.
double PlantingDensity(double spacingX, double spacingY, bool metric);

// The density as the step-2 summary shows it, in the user's number format: 435.68, 544.6
// (435,68 where the decimal point is a comma); never a thousands separator.
std::string DensityText(double density, std::string_view decimalPoint = ".");

// The Land Capability classes offered: 1 to 13 for softwood; for hardwood by species
// (1 to 3, 1 to 5 or 1 to 4).
int LandCapClassCount(bool softwood, std::string_view species);

// The entries of the class list for classes 1 to `count`: " 1", " 2", ...
std::vector<std::string> LandCapEntries(int count);

}  // namespace kvr
