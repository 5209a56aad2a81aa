/*
 * Converts the model type and the unit system to and from their texts. Each reader compares with
 * TextOf of each value, so both directions share one spelling, and the empty text of an unchosen
 * value reads back as nothing.
 */
#include "stand_kinds.h"

namespace kvr {

std::string_view TextOf(std::optional<ModelKind> kind) {
    if (!kind) return {};
    return *kind == ModelKind::Softwood ? "Softwood" : "Hardwood";
}

std::optional<ModelKind> ModelKindOf(std::string_view text) {
    if (text == TextOf(ModelKind::Softwood)) return ModelKind::Softwood;
    if (text == TextOf(ModelKind::Hardwood)) return ModelKind::Hardwood;
    return std::nullopt;
}

std::string_view TextOf(std::optional<Units> units) {
    if (!units) return {};
    return *units == Units::Metric ? "Metric" : "Imperial";
}

std::optional<Units> UnitsOf(std::string_view text) {
    if (text == TextOf(Units::Metric)) return Units::Metric;
    if (text == TextOf(Units::Imperial)) return Units::Imperial;
    return std::nullopt;
}

}  // namespace kvr
