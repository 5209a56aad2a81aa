/*
 * Tests the checks that keep stands inside the models' ranges. FieldOutsideModelRange takes a
 * ModelRangeValues and returns the first field, in record order, whose value a model would refuse,
 * or nothing. A sweep then shows that every value the step rules from stand_checks.h accept also
 * passes that check, in both units. Further tests turn a model refusal into its console line and
 * back, and into a sentence in the steps' words. ModelRangeValuesOf reads a PlotRecord's texts,
 * and a record with a field that is not one number gives no values at all.
 */
#include "model_range.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "stand_checks.h"

namespace kvr {
namespace {

// A natural stand inside every range, in the record's units.
ModelRangeValues Inside(bool metric) {
    ModelRangeValues v;
    v.metric = metric;
    v.natural = true;
    v.landCapClass = 5;
    // Only these members are set, and the rest keep ModelRangeValues' defaults; the "nothing
    // outside" case shows that the whole stand lies inside every range.
    v.stems = 1;
    v.rotationAge = 60;
    v.stocking = 100;
    return v;
}

// Several values outside the ranges: the first in record order is named.
TEST(FieldOutsideModelRange, NamesTheFirstFieldInRecordOrder) {
    struct Case {
        const char* what;
        std::function<void(ModelRangeValues&)> change;
        std::optional<PlotField> named;
    };
    // Where several values are out, the earlier field wins. Class -1 beats stocking 0, so LC is
    // named. FREQ 48 beats the 300-year rotation, and the refusal text puts the plantation minimum
    // at 48.4 stems per acre. A 31 ft X spacing exceeds the 30 ft range when stems are 0. The
    // metric Y spacing of 9.2 m exceeds 9.144 m. A removal of exactly 100 % is out, since the
    // range ends below 100. ISD 12 m is out, but 30 ft is the range's own end.
    const Case cases[] = {
        {"nothing outside", [](ModelRangeValues&) {}, std::nullopt},
        {"a negative class and stocking 0", [](ModelRangeValues& v) { v.landCapClass = -1; v.stocking = 0; }, PlotField::LC},
        {"a plantation of 48 stems per acre and a rotation of 300 years",
         [](ModelRangeValues& v) { v.natural = false; v.stems = 48; v.rotationAge = 300; }, PlotField::FREQ},
        {"a natural stand's FREQ is no plantation's", [](ModelRangeValues& v) { v.stems = 5; }, std::nullopt},
        {"a plantation spaced 31 ft at stocking 0",
         [](ModelRangeValues& v) { v.natural = false; v.stems = 0; v.spacingX = 31; v.spacingY = 20; v.stocking = 0; },
         PlotField::SPX},
        {"a plantation's spacings do not count beside its FREQ",
         [](ModelRangeValues& v) { v.natural = false; v.stems = 680; v.spacingX = 31; v.spacingY = 31; }, std::nullopt},
        {"a plantation spaced 9.2 m the other way",
         [](ModelRangeValues& v) { v.metric = true; v.natural = false; v.stems = 0; v.spacingX = 2; v.spacingY = 9.2; },
         PlotField::SPY},
        {"a rotation of 245.5 years", [](ModelRangeValues& v) { v.rotationAge = 245.5; }, PlotField::RAGE},
        {"a negative treatment-2 DBH and a removal of 150 %",
         [](ModelRangeValues& v) { v.t2Dbh = -1; v.t1Removal = 150; }, PlotField::T2DBH},
        {"a removal of the whole basal area", [](ModelRangeValues& v) { v.t1Removal = 100; }, PlotField::T1IBA},
        {"a second removal of the whole basal area", [](ModelRangeValues& v) { v.t2Removal = 100; }, PlotField::T2IBA},
        {"a precommercial spacing of 12 m", [](ModelRangeValues& v) { v.metric = true; v.precommercialSpacing = 12; },
         PlotField::ISD},
        {"a precommercial spacing of 30 ft", [](ModelRangeValues& v) { v.precommercialSpacing = 30; }, std::nullopt},
        {"stocking above 100 %", [](ModelRangeValues& v) { v.stocking = 100.5; }, PlotField::STK},
    };
    // Every case starts from the imperial stand, and the lambda changes only what that case
    // describes.
    for (const Case& c : cases) {
        ModelRangeValues v = Inside(false);
        c.change(v);
        EXPECT_EQ(FieldOutsideModelRange(v), c.named) << c.what;
    }
}

// Every value that a step accepts lies inside the models' ranges, so that outside advanced
// mode no model refuses a stand KVR sends: each step's rule swept across its value, in both
// units, the wood type options of the precommercial spacing included.
TEST(FieldOutsideModelRange, TakesEveryValueTheStepsAccept) {
    struct Sweep {
        const char* what;
        double from, to, step;
        std::function<bool(bool metric, double value)> stepsAccept;
        std::function<void(ModelRangeValues&, double value)> set;
    };
    const Sweep sweeps[] = {
        {"plantation spacings", 0, 20, 0.01,
         [](bool metric, double x) { return PlantationSpacingProblem(metric, x, x).empty(); },
         [](ModelRangeValues& v, double x) {
             // Stems come from squaring the number of spacings that fit along the side, cut to a
             // whole number. Metric 100 m gives a side of one hectare, so x = 2 gives (100/2)² =
             // 2500.
             const double side = v.metric ? 100.0 : 208.7295;
             v.natural = false;
             v.spacingX = v.spacingY = x;
             v.stems = static_cast<double>(static_cast<long>((side / x) * (side / x)));
         }},
        {"rotation age", 0, 300, 1, [](bool, double a) { return RotationAgeProblem(a).empty(); },
         [](ModelRangeValues& v, double a) { v.rotationAge = a; }},
        {"rotation DBH", 0, 100, 0.1, [](bool metric, double d) { return RotationDBHProblem(metric, d).empty(); },
         [](ModelRangeValues& v, double d) { v.rotationAge = 0; v.rotationDbh = d; }},
        {"first removal", 0, 120, 0.1, [](bool, double p) { return Reduction1Problem(p).empty(); },
         [](ModelRangeValues& v, double p) { v.t1Removal = p; }},
        {"second removal", 0, 120, 0.1, [](bool, double p) { return Reduction2Problem(p).empty(); },
         [](ModelRangeValues& v, double p) { v.t2Removal = p; }},
        {"softwood precommercial spacing", 0, 40, 0.01,
         [](bool metric, double s) { return PrecommercialSpacingProblem(true, metric, s).empty(); },
         [](ModelRangeValues& v, double s) { v.precommercialSpacing = s; }},
        {"hardwood precommercial spacing", 0, 40, 0.01,
         [](bool metric, double s) { return PrecommercialSpacingProblem(false, metric, s).empty(); },
         [](ModelRangeValues& v, double s) { v.precommercialSpacing = s; }},
        {"stocking", 0, 150, 0.5, [](bool, double s) { return StockingProblem(s).empty(); },
         [](ModelRangeValues& v, double s) { v.stocking = s; }},
    };
    for (const Sweep& sweep : sweeps) {
        for (bool metric : {false, true}) {
            int accepted = 0;
            // The value is summed step by step, so it drifts slightly, and the last step may fall
            // just short of `to`.
            for (double value = sweep.from; value <= sweep.to; value += sweep.step) {
                if (!sweep.stepsAccept(metric, value)) continue;
                ++accepted;
                ModelRangeValues v = Inside(metric);
                // Going through float makes the value match how ModelRangeValuesOf reads a
                // record's texts (see 1.2f below). A value the steps accept as a double then also
                // passes once stored.
                sweep.set(v, static_cast<double>(static_cast<float>(value)));
                EXPECT_EQ(FieldOutsideModelRange(v), std::nullopt) << sweep.what << " " << value << (metric ? " metric" : "");
            }
            // Each rule must accept something in each unit, so a sweep cannot pass by checking
            // nothing.
            EXPECT_GT(accepted, 0) << sweep.what;
        }
    }
}

// The one way a model says it refuses a stand, read back by KVR, and said in the steps' words.
TEST(RefusalConsoleLine, IsReadBackAndSaidAsASentence) {
    struct Case {
        ModelRefusal refusal;
        const char* line;
        const char* sentence;
    };
    const Case cases[] = {
        {{RefusalKind::Species, PlotField::SPEC}, "ERROR... INPT03 (Input species code)",
         "The model has no species of the stand's species code."},
        {{RefusalKind::Site, PlotField::SIB}, "ERROR... INPT04 (Input site index/land capability class)",
         "The model has no site curve for the stand's site index or Land Capability class that reaches breast "
         "height in time."},
        {{RefusalKind::Value, PlotField::ISD}, "ERROR... INPT06 (Input ISD outside the model's range)",
         "The Spacing for precommercial thinning lies outside the range the model covers: 0 to 30 feet (9.144 "
         "meters)."},
        {{RefusalKind::Value, PlotField::SPX}, "ERROR... INPT06 (Input SPX outside the model's range)",
         "The plantation X spacing lies outside the range the model covers: 0 to 30 feet (9.144 meters)."},
        {{RefusalKind::Value, PlotField::RDBH}, "ERROR... INPT06 (Input RDBH outside the model's range)",
         "The Rotation DBH lies outside the range the model covers: 0 or more."},
        {{RefusalKind::Value, PlotField::T2IBA}, "ERROR... INPT06 (Input T2IBA outside the model's range)",
         "The Basal Area Reduction of treatment #2 lies outside the range the model covers: 0 to less than 100 "
         "percent."},
        {{RefusalKind::Value, PlotField::STK}, "ERROR... INPT06 (Input STK% outside the model's range)",
         "The Stocking Index lies outside the range the model covers: more than 0% up to 100%."},
        {{RefusalKind::Value, PlotField::FREQ}, "ERROR... INPT06 (Input FREQ outside the model's range)",
         "The planting density lies outside the range the model covers: 0 or more, and for a plantation at least "
         "48.4 stems per acre (119.6 stems per ha)."},
    };
    // The read tolerates the blank before the line and the blank and CR after it, as a console
    // line can carry them; each refusal must come back equal.
    for (const Case& c : cases) {
        EXPECT_EQ(RefusalConsoleLine(c.refusal), c.line);
        EXPECT_EQ(ReadRefusalConsoleLine(std::string(" ") + c.line + " \r"), c.refusal) << c.line;
        EXPECT_EQ(ConsoleErrorSentence(c.line), c.sentence);
    }
    // Not refusals: the warning of a plantation without stems (its stand is simulated), other
    // lines, a field the record does not have.
    for (const char* line : {"ERROR... INPT05 (Input number of stems/spacing)", "ERROR... RDBH below 0",
                             "ERROR... INPT06 (Input XYZ outside the model's range)", " 0", "INPT04"}) {
        // INPT05 is the no-stems warning, not a refusal. An unknown field name (XYZ) and lines
        // lacking the "ERROR... " form are not refusals either.
        EXPECT_EQ(ReadRefusalConsoleLine(line), std::nullopt) << line;
    }
    EXPECT_EQ(ConsoleErrorSentence(std::string(kNoStemsWarningLine)),
              "The plantation has no number of stems and no usable spacing.");
    // An unrecognised error line loses its "ERROR... " prefix and keeps the rest as the sentence.
    EXPECT_EQ(ConsoleErrorSentence("ERROR... something else"), "something else");
}

// KVR reads a record's texts as the models read them: a text that is not one number is no value.
TEST(ModelRangeValuesOf, ReadsTheTextsAsTheModelsDo) {
    PlotRecord r;
    const char* texts[] = {"Y", "N", "SM", "3", "0.0", "0", "2.5", "2.5", "90", "0.0",
                           "30.0", "0.0", "0.0", "0.0", "0.0", "0.0", "12.0", "80"};
    // The texts fill the record's fields in order: "Y" for metric, "N" for natural, and ISD 12.0
    // metres near the end.
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) r.fields[i] = texts[i];
    const std::optional<ModelRangeValues> v = ModelRangeValuesOf(r);
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->metric);
    EXPECT_FALSE(v->natural);
    EXPECT_EQ(v->precommercialSpacing, 12.0);
    // 12 m exceeds the 9.144 m precommercial range, the same case as in the range test.
    EXPECT_EQ(FieldOutsideModelRange(*v), PlotField::ISD);
    r[PlotField::ISD] = "1.2";
    // The text is read as a float and then widened, so the value is 1.2f rather than the double
    // 1.2.
    EXPECT_EQ(ModelRangeValuesOf(r)->precommercialSpacing, static_cast<double>(1.2f));
    // Unlike LeadingNumber, which reads "1.2.3" as 1.2, a field here must be one whole number. An
    // empty text, a second point, a decimal comma or a letter spoils the whole record.
    for (const char* bad : {"", "1.2.3", "1,2", "x"}) {
        r[PlotField::T1IBA] = bad;
        EXPECT_FALSE(ModelRangeValuesOf(r).has_value()) << bad;
    }
}

}  // namespace
}  // namespace kvr
