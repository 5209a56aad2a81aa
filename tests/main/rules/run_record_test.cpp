/*
 * Tests the TAB-separated plot record built from a RunDefinition and a unit system, the parameter
 * line that puts a plot number and model letter before it, and the check that names a field the
 * model could not read. Each case starts from the class-6 Red Spruce stand, changes a few fields,
 * and compares the whole record text.
 */
#include "run_record.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kvr {
namespace {

RunDefinition RedSpruceClass6() {
    RunDefinition d;
    d.ModelType = ModelKind::Softwood;
    d.SpeciesName = "Red Spruce";
    d.LandCap = 6;
    d.Stocking = 80;
    d.RotAge = 70;
    return d;
}

// Turns the base stand from natural to plantation. The record's second field becomes N, and
// density and spacing fill fields 6 to 8.
RunDefinition Plantation(double x, double y, double density) {
    RunDefinition d = RedSpruceClass6();
    d.IsNatural = false;
    d.IsPlantation = true;
    d.SpacingX = x;
    d.SpacingY = y;
    d.PlantDensity = density;
    return d;
}

// Each case: a definition, the unit system, and the record text with "|" for every TAB.
TEST(BuildRunRecord, WritesEveryFieldInItsTextForm) {
    struct Case {
        const char* what;
        RunDefinition definition;
        Units unit;
        const char* record;
    };
    RunDefinition thinned = RedSpruceClass6();
    thinned.T1Age = 25;
    thinned.T1BA = 30;

    RunDefinition whiteSpruce;
    whiteSpruce.ModelType = ModelKind::Softwood;
    whiteSpruce.SpeciesName = "White Spruce";
    whiteSpruce.LandCap = 5;
    whiteSpruce.RotAge = 60;
    whiteSpruce.Stocking = 100;

    RunDefinition bySiteIndex = RedSpruceClass6();
    bySiteIndex.UseLandCap = false;
    bySiteIndex.UseSiteIndex = true;
    bySiteIndex.LandCap = 0;
    // 17.125 is written as "17.12": the dropped 5 is an exact half and 2 is even.
    bySiteIndex.SiteIndex = 17.125;  // an exact half goes to the even digit

    RunDefinition byDbh = RedSpruceClass6();
    byDbh.ByRotAge = false;
    byDbh.ByRotDBH = true;
    byDbh.RotAge = 0;
    // 25.375 is written as "25.38": the half rounds 7 up to the even 8.
    byDbh.RotDBH = 25.375;
    // 12.0625 is written as "12.063", with three decimals, in the T1DBH field.
    byDbh.T1DBH = 12.0625;  // "0.0##" takes an exact half away from zero
    byDbh.T1Spacing = 2.5;
    byDbh.T2Age = 40;
    // 33.3333 shows as "33.333", and the trailing 3 is dropped.
    byDbh.T2BA = 33.3333;

    RunDefinition wholeSite = bySiteIndex;
    // A whole site index prints as "18", with no ".0", unlike the other number fields.
    wholeSite.SiteIndex = 18;

    RunDefinition hardwood;
    hardwood.ModelType = ModelKind::Hardwood;
    // The lowercase name still gives the code RO in the record.
    hardwood.SpeciesName = "red oak";  // the lookup ignores case
    hardwood.UseLandCap = false;
    hardwood.UseSiteIndex = true;
    hardwood.SiteIndex = 60;
    hardwood.RotAge = 80;
    hardwood.Stocking = 75;

    // Field 1 is Y for metric and N for imperial, and field 2 is Y for natural and N for
    // plantation. For example, density 3878.79 is written "3878" and 573.23 is written "573", so
    // the fraction is cut off rather than rounded, while the spacing 2.0625 becomes "2.063".
    const Case cases[] = {
        {"metric natural stand thinned at 25", thinned, Units::Metric,
         "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|25.0|0.0|0.0|0.0|30.0|0.0|0.0|80|"},
        {"imperial natural stand, no treatment", whiteSpruce, Units::Imperial,
         "N|Y|WS|5|0.0|1|0.0|0.0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|100|"},
        {"imperial plantation 8 x 9.5 ft", Plantation(8, 9.5, 573.23), Units::Imperial,
         "N|N|RS|6|0.0|573|8.0|9.5|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"},
        {"metric plantation 1.25 x 2.0625 m", Plantation(1.25, 2.0625, 3878.79), Units::Metric,
         "Y|N|RS|6|0.0|3878|1.25|2.063|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"},
        {"site index with two decimals, halves to even", bySiteIndex, Units::Metric,
         "Y|Y|RS|0|17.12|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"},
        {"whole site index in general form", wholeSite, Units::Metric,
         "Y|Y|RS|0|18|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"},
        {"rotation DBH and treatment values", byDbh, Units::Metric,
         "Y|Y|RS|6|0.0|1|0.0|0.0|0|25.38|0.0|40.0|12.063|0.0|0.0|33.333|2.5|80|"},
        {"hardwood by site index", hardwood, Units::Imperial,
         "N|Y|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"},
    };
    for (const Case& c : cases) {
        std::string text = BuildRunRecord(c.definition, c.unit).Text();
        // Turning TABs into "|" makes the expected texts readable. A "|" that is really in the
        // text would compare the same way.
        for (char& ch : text) if (ch == '\t') ch = '|';
        EXPECT_EQ(text, c.record) << c.what;
    }
}

TEST(BuildRunRecord, UsesAPointWhateverTheLocale) {
    // setlocale returns null where de_DE is not installed. The test then runs in the C locale, and
    // the failure message says which locale was used.
    const char* german = std::setlocale(LC_ALL, "de_DE.UTF-8");
    RunDefinition d = Plantation(2.5, 2.5, 1600);
    d.T1Spacing = 1.75;
    const std::string text = BuildRunRecord(d, Units::Metric).Text();
    // The C locale is restored before any check, so later tests run in it whatever this test
    // finds.
    std::setlocale(LC_ALL, "C");
    EXPECT_NE(text.find("2.5\t2.5\t"), std::string::npos) << (german ? "de_DE" : "C locale only");
    EXPECT_NE(text.find("1.75\t"), std::string::npos);
    // A comma anywhere would be de_DE's decimal separator leaking into the record.
    EXPECT_EQ(text.find(','), std::string::npos);
}

TEST(RunParamLine, IsAPlotZeroSequenceLineOfTheRun) {
    const PlotRecord record = BuildRunRecord(RedSpruceClass6(), Units::Metric);
    // The line is "0", a TAB, S for softwood or H for hardwood, a TAB, then the record unchanged.
    EXPECT_EQ(RunParamLine(ModelKind::Softwood, record), "0\tS\t" + record.Text());
    EXPECT_EQ(RunParamLine(ModelKind::Hardwood, record), "0\tH\t" + record.Text());
}

// What advanced mode lets through the steps and the model would misread or not read: no species
// (or one of the other model type's list) leaves the species code empty, and a value beyond a
// model's single precision is no number to it. Every record the steps accept reads whole.
TEST(RunRecordReadingProblem, NamesTheFieldTheModelWouldNotReadInItsPlace) {
    struct Case {
        const char* what;
        RunDefinition definition;
        std::optional<std::string> problem;
    };
    RunDefinition noSpecies = RedSpruceClass6();
    // These three definitions each end with an empty SPEC field, in three ways: no name, a
    // hardwood name on a softwood stand, and no model type at all.
    noSpecies.SpeciesName.clear();
    RunDefinition otherList = RedSpruceClass6();
    otherList.SpeciesName = "Red Oak";
    RunDefinition noModel = RedSpruceClass6();
    noModel.ModelType.reset();
    RunDefinition hugeSite = RedSpruceClass6();
    hugeSite.UseLandCap = false;
    // The record writes 1e40 out in full digits, and the message quotes that text for the SIB
    // field.
    hugeSite.SiteIndex = 1e40;
    RunDefinition hugeAge = RedSpruceClass6();
    hugeAge.T1Age = 5e38;
    // A plantation with spacing and a first treatment is one the steps accept; it reads whole, so
    // there is no problem.
    RunDefinition thinned = Plantation(2.5, 2.5, 1600);
    thinned.T1Age = 25;
    thinned.T1Spacing = 1.75;
    const Case cases[] = {
        {"no species", noSpecies, "This stand cannot be run: its field SPEC is empty."},
        {"a species of the other model type", otherList, "This stand cannot be run: its field SPEC is empty."},
        {"no model type", noModel, "This stand cannot be run: its field SPEC is empty."},
        {"a site index of 1e40", hugeSite,
         "This stand cannot be run: its field SIB \"10000000000000000000000000000000000000000\" is not a number the "
         "model can read."},
        {"a treatment age of 5e38", hugeAge,
         "This stand cannot be run: its field T1Age \"500000000000000000000000000000000000000.0\" is not a number the "
         "model can read."},
        {"a class-6 stand", RedSpruceClass6(), std::nullopt},
        {"a thinned plantation", thinned, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunRecordReadingProblem(BuildRunRecord(c.definition, Units::Metric)), c.problem) << c.what;
    }
}

}  // namespace
}  // namespace kvr
