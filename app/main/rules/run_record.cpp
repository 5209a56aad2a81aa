/*
 * Builds the plot record the growth models read from a run definition, checks that each field can
 * be read, and joins a record into a parameter line. BuildRunRecord fills every field and puts "0"
 * or "0.0" where the chosen options leave a field unused. RunRecordReadingProblem checks the
 * fields in enum order and stops at the first problem. RunParamLine puts the plot number and wood
 * type in front of the record.
 */
#include "run_record.h"

#include "model_field_reading.h"
#include "number_text.h"
#include "sequence_line.h"

namespace kvr {
namespace {

// Only spaces are stripped; other whitespace stays.
std::string TrimBlanks(std::string text) {
    std::size_t first = text.find_first_not_of(' ');
    // An empty or all-blank text yields an empty field.
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Site index and rotation DBH travel with two decimals at most.
std::string TwoDecimals(double value) { return GeneralForm(RoundHalfEven(value, 2)); }

}  // namespace

PlotRecord BuildRunRecord(const RunDefinition& d, std::optional<Units> unitSystem) {
    PlotRecord r;
    // A nullopt unit system is sent as "N".
    r[PlotField::MET] = unitSystem == Units::Metric ? "Y" : "N";
    r[PlotField::NAT] = d.IsNatural ? "Y" : "N";
    r[PlotField::SPEC] = TrimBlanks(SpeciesLookup(SpeciesOf(d.ModelType), d.SpeciesName));
    // LC and SIB exclude each other: the one not in use is sent as zero.
    r[PlotField::LC] = d.UseLandCap ? std::to_string(d.LandCap) : "0";
    r[PlotField::SIB] = d.UseLandCap ? "0.0" : TwoDecimals(d.SiteIndex);
    // A natural stand always sends frequency 1; a plantation sends its density as a whole number
    // through ToWholeFloor.
    r[PlotField::FREQ] = d.IsNatural ? "1" : std::to_string(ToWholeFloor(d.PlantDensity));
    r[PlotField::SPX] = d.IsNatural ? "0.0" : PatternOneToThreeDecimals(d.SpacingX);
    r[PlotField::SPY] = d.IsNatural ? "0.0" : PatternOneToThreeDecimals(d.SpacingY);
    r[PlotField::RAGE] = d.ByRotAge ? std::to_string(d.RotAge) : "0";
    r[PlotField::RDBH] = d.ByRotAge ? "0.0" : TwoDecimals(d.RotDBH);
    r[PlotField::T1Age] = PatternOneToThreeDecimals(d.T1Age);
    r[PlotField::T2Age] = PatternOneToThreeDecimals(d.T2Age);
    r[PlotField::T1DBH] = PatternOneToThreeDecimals(d.T1DBH);
    // Always "0.0"; no definition value feeds this field.
    r[PlotField::T2DBH] = "0.0";
    r[PlotField::T1IBA] = PatternOneToThreeDecimals(d.T1BA);
    r[PlotField::T2IBA] = PatternOneToThreeDecimals(d.T2BA);
    r[PlotField::ISD] = PatternOneToThreeDecimals(d.T1Spacing);
    r[PlotField::STK] = std::to_string(d.Stocking);
    return r;
}

std::optional<std::string> RunRecordReadingProblem(const PlotRecord& record) {
    // Fields are checked in enum order, so the message names only the first field that cannot be
    // read.
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) {
        const PlotField field = static_cast<PlotField>(i);
        if (std::optional<std::string> problem =
                FieldReadingProblem(PlotFieldName(field), record[field], PlotFieldKind(field))) {
            return "This stand cannot be run: " + *problem;
        }
    }
    return std::nullopt;
}

std::string RunParamLine(std::optional<ModelKind> modelType, const PlotRecord& record) {
    // The plot number is always "0", matching the record that RunStandTable runs.
    return SequenceLineText({"0", std::string(WoodTypeOf(modelType)), record});
}

}  // namespace kvr
