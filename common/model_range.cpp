/*
 * Checks a plot record's values against the ranges the growth models cover, and converts between a
 * model's refusal of a stand and its "ERROR..." console line. ModelRangeValuesOf reads a record's
 * texts through ModelIntegerOf and ModelRealOf, the same readers the models use.
 * FieldOutsideModelRange then tests those values in record order and names the first field that is
 * out of range. RefusalConsoleLine writes a refusal's line and ReadRefusalConsoleLine reads one
 * back, using the same constant texts so the two stay matched. ConsoleErrorSentence turns any such
 * line into a sentence, using kValueWords or the fixed refusal texts.
 */
#include "model_range.h"

#include "model_field_reading.h"

namespace kvr {
namespace {

// True for a value of 0 or more (a NaN is none).
bool NotNegative(double value) { return value >= 0; }

// Metric lengths are turned into feet, so one limit in feet serves both units: 9 m gives 29.53 ft,
// which is within 30 ft.
double Feet(const ModelRangeValues& v, double length) { return v.metric ? length * kRangeFtPerM : length; }

bool SpacingCovered(const ModelRangeValues& v, double spacing) { return Feet(v, spacing) <= kWidestSpacingFt; }

// The fewest stems a plantation's FREQ may give: those of the widest spacing.
double FewestPlantedStems(const ModelRangeValues& v) {
    // The 43560 square feet of an acre over a 30 ft by 30 ft square gives 43560 / 900 = 48.4 stems
    // per acre. For metric records it is multiplied by 2.47105, giving about 119.6 stems per ha,
    // the figures quoted in kValueWords.
    const double perAcre = 43560.0 / (kWidestSpacingFt * kWidestSpacingFt);
    return v.metric ? perAcre * kRangeStemsPerHaPerAcre : perAcre;
}

// A NaN fails NotNegative, and 100 itself is refused, so the accepted range is 0 up to but not
// including 100.
bool RemovalCovered(double percent) { return NotNegative(percent) && percent < kWholeBasalAreaPercent; }

// The writer and the reader of console lines build and match these same texts, so a line that
// RefusalConsoleLine writes is always one that ReadRefusalConsoleLine recognises.
constexpr std::string_view kErrorPrefix = "ERROR...";
constexpr std::string_view kValueOpening = "INPT06 (Input ";
constexpr std::string_view kValueClosing = " outside the model's range)";
constexpr std::string_view kSiteText = "INPT04 (Input site index/land capability class)";
constexpr std::string_view kSpeciesText = "INPT03 (Input species code)";

// Strips spaces and TABs at both ends and a CR only at the end, so a line read with a CRLF ending
// still matches.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The line's text after "ERROR...", or nothing for a line of another kind.
std::optional<std::string_view> ErrorText(std::string_view line) {
    // Trimming before the prefix test lets a line with the console's leading blank match. Trimming
    // again after the prefix removes the blank between "ERROR..." and the code.
    line = Trimmed(line);
    if (!line.starts_with(kErrorPrefix)) return std::nullopt;
    return Trimmed(line.substr(kErrorPrefix.size()));
}

std::optional<PlotField> FieldNamed(std::string_view name) {
    // A linear search over every field for an exact, case-sensitive match of PlotFieldName.
    for (std::size_t f = 0; f < kPlotFieldCount; ++f) {
        if (PlotFieldName(static_cast<PlotField>(f)) == name) return static_cast<PlotField>(f);
    }
    return std::nullopt;
}

// Each value's name in the steps' words and the range the models cover.
struct ValueWords {
    PlotField field;
    std::string_view name;
    std::string_view range;
};
// RefusalSentence looks up entries by field, so their order here does not matter. A field missing
// from this table falls back to the generic sentence.
constexpr ValueWords kValueWords[] = {
    {PlotField::LC, "The Land Capability class", "0 or more"},
    {PlotField::FREQ, "The planting density",
     "0 or more, and for a plantation at least 48.4 stems per acre (119.6 stems per ha)"},
    {PlotField::SPX, "The plantation X spacing", "0 to 30 feet (9.144 meters)"},
    {PlotField::SPY, "The plantation Y spacing", "0 to 30 feet (9.144 meters)"},
    {PlotField::RAGE, "The Rotation Age", "0 to 245 years"},
    {PlotField::RDBH, "The Rotation DBH", "0 or more"},
    {PlotField::T1Age, "The Age of treatment #1", "0 or more"},
    {PlotField::T2Age, "The Age of treatment #2", "0 or more"},
    {PlotField::T1DBH, "The DBH of treatment #1", "0 or more"},
    {PlotField::T2DBH, "The DBH of treatment #2", "0 or more"},
    {PlotField::T1IBA, "The Basal Area Reduction of treatment #1", "0 to less than 100 percent"},
    {PlotField::T2IBA, "The Basal Area Reduction of treatment #2", "0 to less than 100 percent"},
    {PlotField::ISD, "The Spacing for precommercial thinning", "0 to 30 feet (9.144 meters)"},
    {PlotField::STK, "The Stocking Index", "more than 0% up to 100%"},
};

std::string RefusalSentence(const ModelRefusal& refusal) {
    switch (refusal.kind) {
        case RefusalKind::Species:
            return "The model has no species of the stand's species code.";
        case RefusalKind::Site:
            return "The model has no site curve for the stand's site index or Land Capability class "
                   "that reaches breast height in time.";
        case RefusalKind::Value:
            break;
    }
    for (const ValueWords& w : kValueWords) {
        if (w.field == refusal.field) {
            return std::string(w.name) + " lies outside the range the model covers: " + std::string(w.range) + ".";
        }
    }
    return "The field " + std::string(PlotFieldName(refusal.field)) + " lies outside the range the model covers.";
}

// Widens the float that ModelRealOf gives, so the range checks compare the model's
// single-precision value: "0.1" becomes 0.100000001490116.
bool ReadFloat(const std::string& text, double& value) {
    const std::optional<float> read = ModelRealOf(text);
    if (!read) return false;
    value = static_cast<double>(*read);
    return true;
}

}  // namespace

// Each check returns at its first failure, so the checks' order sets which field is named. They
// follow the record's order.
std::optional<PlotField> FieldOutsideModelRange(const ModelRangeValues& v) {
    const bool plantation = !v.natural;
    if (!NotNegative(v.landCapClass)) return PlotField::LC;
    if (!NotNegative(v.stems)) return PlotField::FREQ;
    // A plantation's stems and spacing come from FREQ, or from its spacings without one.
    if (plantation && v.stems != 0 && v.stems < FewestPlantedStems(v)) return PlotField::FREQ;
    // The 30 ft spacing limit applies only to a plantation without FREQ. Otherwise SPX and SPY
    // only need to be 0 or more.
    const bool bySpacings = plantation && v.stems == 0;
    if (!NotNegative(v.spacingX) || (bySpacings && !SpacingCovered(v, v.spacingX))) return PlotField::SPX;
    if (!NotNegative(v.spacingY) || (bySpacings && !SpacingCovered(v, v.spacingY))) return PlotField::SPY;
    // The test is negated as a whole so that a NaN, which fails both comparisons, is refused.
    if (!(NotNegative(v.rotationAge) && v.rotationAge <= kLongestRotationAge)) return PlotField::RAGE;
    if (!NotNegative(v.rotationDbh)) return PlotField::RDBH;
    if (!NotNegative(v.t1Age)) return PlotField::T1Age;
    if (!NotNegative(v.t2Age)) return PlotField::T2Age;
    if (!NotNegative(v.t1Dbh)) return PlotField::T1DBH;
    if (!NotNegative(v.t2Dbh)) return PlotField::T2DBH;
    if (!RemovalCovered(v.t1Removal)) return PlotField::T1IBA;
    if (!RemovalCovered(v.t2Removal)) return PlotField::T2IBA;
    // Unlike SPX and SPY, ISD is limited for every stand, natural ones included.
    if (!(NotNegative(v.precommercialSpacing) && SpacingCovered(v, v.precommercialSpacing))) return PlotField::ISD;
    // A stocking of 0 is refused and one of exactly 100 is accepted.
    if (!(v.stocking > 0 && v.stocking <= kFullStockingPercent)) return PlotField::STK;
    return std::nullopt;
}

std::optional<ModelRangeValues> ModelRangeValuesOf(const PlotRecord& r) {
    ModelRangeValues v;
    // Only a text starting with Y or y counts as yes. Empty or any other text means imperial, or a
    // plantation for NAT.
    v.metric = r[PlotField::MET].starts_with('Y') || r[PlotField::MET].starts_with('y');
    v.natural = r[PlotField::NAT].starts_with('Y') || r[PlotField::NAT].starts_with('y');
    // LC must read as one whole number in its own place. If it does not, there is no result at
    // all, not just a missing LC.
    const std::optional<std::int32_t> landCapClass = ModelIntegerOf(r[PlotField::LC]);
    if (!landCapClass) return std::nullopt;
    v.landCapClass = *landCapClass;
    // Pairs each field with the member it fills, so one loop reads all thirteen reals in record
    // order.
    const std::pair<PlotField, double*> reals[] = {
        {PlotField::FREQ, &v.stems},         {PlotField::SPX, &v.spacingX},
        {PlotField::SPY, &v.spacingY},       {PlotField::RAGE, &v.rotationAge},
        {PlotField::RDBH, &v.rotationDbh},   {PlotField::T1Age, &v.t1Age},
        {PlotField::T2Age, &v.t2Age},        {PlotField::T1DBH, &v.t1Dbh},
        {PlotField::T2DBH, &v.t2Dbh},        {PlotField::T1IBA, &v.t1Removal},
        {PlotField::T2IBA, &v.t2Removal},    {PlotField::ISD, &v.precommercialSpacing},
        {PlotField::STK, &v.stocking},
    };
    for (const auto& [field, value] : reals) {
        if (!ReadFloat(r[field], *value)) return std::nullopt;
    }
    return v;
}

// For Species and Site refusals the field is ignored, matching how operator== treats them.
std::string RefusalConsoleLine(const ModelRefusal& refusal) {
    std::string line(kErrorPrefix);
    line += ' ';
    switch (refusal.kind) {
        case RefusalKind::Species:
            return line + std::string(kSpeciesText);
        case RefusalKind::Site:
            return line + std::string(kSiteText);
        case RefusalKind::Value:
            break;
    }
    return line + std::string(kValueOpening) + std::string(PlotFieldName(refusal.field)) + std::string(kValueClosing);
}

std::optional<ModelRefusal> ReadRefusalConsoleLine(std::string_view line) {
    const std::optional<std::string_view> text = ErrorText(line);
    if (!text) return std::nullopt;
    // These kinds get fixed fields, SPEC and SIB, which equality ignores for them anyway.
    if (*text == kSpeciesText) return ModelRefusal{RefusalKind::Species, PlotField::SPEC};
    if (*text == kSiteText) return ModelRefusal{RefusalKind::Site, PlotField::SIB};
    // The field name is the text between the opening and the closing. It must equal a
    // PlotFieldName exactly, otherwise the line is not a refusal.
    if (text->starts_with(kValueOpening) && text->ends_with(kValueClosing)) {
        const std::string_view name =
            text->substr(kValueOpening.size(), text->size() - kValueOpening.size() - kValueClosing.size());
        if (const std::optional<PlotField> field = FieldNamed(name)) return ModelRefusal{RefusalKind::Value, *field};
    }
    return std::nullopt;
}

std::string ConsoleErrorSentence(std::string_view line) {
    // Refusals are tried first, then the INPT05 warning. Any other ERROR line is returned as its
    // text after the prefix, and a line of another kind is returned whole, trimmed.
    if (const std::optional<ModelRefusal> refusal = ReadRefusalConsoleLine(line)) return RefusalSentence(*refusal);
    const std::optional<std::string_view> text = ErrorText(line);
    if (text && text->starts_with("INPT05")) return "The plantation has no number of stems and no usable spacing.";
    return std::string(text.value_or(Trimmed(line)));
}

// -999999999 takes ten characters with its sign, and -1000000000 would take eleven. The largest
// int32, 2147483647, also has ten digits.
bool RecidFitsOutput(std::int32_t recid) { return recid >= -999999999; }

}  // namespace kvr
