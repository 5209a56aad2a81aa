#pragma once

// What the growth models simulate, for both models and for KVR's checks alike: the range of
// each value of a plot record, and the one way a model says that it refuses a stand.
//
// A model that refuses a stand writes one console line "ERROR... INPTnn (...)" before the
// stand's RECID line (and still the stand's table, so that every input line keeps its table):
//   INPT03  the species code is none of the model's species (HWKVR);
//   INPT04  the model has no site curve for the site index or class, or the stand's curve
//           does not bring it to breast height in time;
//   INPT06  the first other value, in record order, outside the ranges below.
// "INPT05" (a plantation without stems or a usable spacing) is a warning only: SWKVR still
// simulates that stand. KVR knows a refused stand by these lines, never by its table.
//
// The ranges, in the record's own units (metric records: m, cm, stems per ha):
//   LC                       0 or more
//   FREQ                     0 or more; a plantation's at least 48.4 stems per acre (the
//                            widest spacing below)
//   SPX, SPY                 0 or more; a plantation's without FREQ at most kWidestSpacingFt
//   RAGE                     0 to kLongestRotationAge
//   RDBH, T1Age, T2Age,
//   T1DBH, T2DBH             0 or more
//   T1IBA, T2IBA             0 or more and below the whole basal area (100 %): a removal of
//                            it all leaves no stand to grow
//   ISD                      0 to kWidestSpacingFt
//   STK%                     above 0, up to 100
// Every value that KVR's steps accept lies inside these ranges, so that outside advanced mode
// no model ever refuses a stand that KVR sends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plot_record.h"

namespace kvr {

// The conversions of the ranges' metric values.
inline constexpr double kRangeFtPerM = 3.28084;
inline constexpr double kRangeStemsPerHaPerAcre = 2.47105;

// The widest spacing in feet that the free-growth curves cover: the fewer the stems, the
// larger the trees grow, without end (a precommercial spacing of 245 m gave trees 2.3 m
// across, a frequency of 0.3 per ha trees 268 cm across).
inline constexpr double kWidestSpacingFt = 30.0;
// The longest rotation age: a table holds at most 25 five-year rows, the last ones from 120
// years before the rotation age, and no row may lie beyond 125 years.
inline constexpr int kLongestRotationAge = 245;
// A removal must lie below the whole basal area.
inline constexpr double kWholeBasalAreaPercent = 100.0;
inline constexpr double kFullStockingPercent = 100.0;

// A record's values as a model reads them (each number as the nearest single-precision
// value of its text), in the record's units.
struct ModelRangeValues {
    bool metric = false;
    bool natural = false;
    double landCapClass = 0;
    double stems = 0;  // FREQ
    double spacingX = 0, spacingY = 0;
    double rotationAge = 0, rotationDbh = 0;
    double t1Age = 0, t2Age = 0, t1Dbh = 0, t2Dbh = 0;
    double t1Removal = 0, t2Removal = 0;
    double precommercialSpacing = 0;  // ISD
    double stocking = 0;              // STK%
};

// The first field in record order whose value lies outside the ranges above; nothing when
// every value lies within. The site index (SIB) is each model's own matter.
std::optional<PlotField> FieldOutsideModelRange(const ModelRangeValues& values);

// The values of a record of texts as the models read them; nothing when the models would not
// read a field as one number in its own place (model_field_reading.h).
std::optional<ModelRangeValues> ModelRangeValuesOf(const PlotRecord& record);

// A model's refusal of a stand.
enum class RefusalKind { Species, Site, Value };
struct ModelRefusal {
    RefusalKind kind = RefusalKind::Site;
    PlotField field = PlotField::SIB;  // the value outside its range (RefusalKind::Value)
};
inline bool operator==(const ModelRefusal& a, const ModelRefusal& b) {
    return a.kind == b.kind && (a.kind != RefusalKind::Value || a.field == b.field);
}

// The console line of a refusal, without the console's leading blank:
// "ERROR... INPT06 (Input ISD outside the model's range)".
std::string RefusalConsoleLine(const ModelRefusal& refusal);
// The refusal that a console line says (leading and trailing blanks and a CR ignored);
// nothing for any other line, the INPT05 warning included.
std::optional<ModelRefusal> ReadRefusalConsoleLine(std::string_view line);

// The INPT05 warning's console line.
inline constexpr std::string_view kNoStemsWarningLine = "ERROR... INPT05 (Input number of stems/spacing)";

// What a model's "ERROR..." console line says, as a sentence in the steps' words: a refusal
// with the range the model covers, the INPT05 warning, any other text as it stands.
std::string ConsoleErrorSentence(std::string_view line);

// A record identifier that the output's 10-character RECID field can hold.
bool RecidFitsOutput(std::int32_t recid);

}  // namespace kvr
