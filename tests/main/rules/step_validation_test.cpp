/*
 * Tests each step's validation against tables of edited inputs. ValidInputs gives a stand that
 * passes every step. Each Case edits it and names the exact message expected, and RunTable runs
 * one step's validator on every case through Check. Check seeds ErrStep with 99 so the table can
 * see that a pass leaves ErrStep alone while a failure sets ErrStep, ErrFlag and ErrMsg. The
 * remaining tests cover the hardwood regeneration reset, the reduced mode of step 7 and the
 * chained ValidateSteps.
 */
#include "step_validation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kvr {
namespace {

// A valid softwood, metric, natural stand of White Pine, class 5, 80 % stocking, rotation age 60.
StepInputs ValidInputs() {
    // speciesCaption is set along with selectedSpecies because the site-index and treatment rules
    // read the caption, as the cases that change only speciesCaption show.
    StepInputs in;
    in.softwood = true;
    in.metric = true;
    in.natural = true;
    in.speciesSelected = true;
    in.selectedSpecies = in.speciesCaption = "White Pine";
    in.landCap = true;
    in.classSelected = true;
    in.selectedClass = " 5";
    in.stocking = "80";
    in.byRotAge = true;
    in.rotAge = "60";
    return in;
}

// Bundles what the validators read besides the inputs: the collected definition, the unit system
// and advanced mode. Context() builds the ValidationContext each validator takes.
struct Definition {
    RunDefinition def;
    // Units default to metric, so a case needs Softwood(Units::Imperial) or
    // Hardwood(Units::Imperial) to reach the feet and inch limits.
    std::optional<Units> units = Units::Metric;
    bool advanced = false;
    ValidationContext Context() const { return {def, units, advanced}; }
};

// RotAge 60 is the rotation the timing cases measure against: a treatment at age 60 passes and one
// at 61 fails. RotDBH is left unset, and a DBH timing against this definition is refused.
Definition Softwood(Units units = Units::Metric) {
    Definition d;
    d.def.ModelType = ModelKind::Softwood;
    d.units = units;
    d.def.RotAge = 60;
    return d;
}

// Built from the softwood definition, so it keeps the rotation age of 60 and the chosen units.
Definition Hardwood(Units units = Units::Metric) {
    Definition d = Softwood(units);
    d.def.ModelType = ModelKind::Hardwood;
    return d;
}

// edit turns ValidInputs into the case; message is the exact error expected, and an empty message
// means the step must pass.
struct Case {
    const char* name;
    Definition context;
    std::function<void(StepInputs&)> edit;
    std::string message;  // empty: passes
};

// ErrStep starts at 99, a number outside the seven steps, so a pass that leaves ErrStep alone can
// be told from one that resets it. Step 7 runs in mode 0, the full check, and any step number past
// 6 falls to step 7.
ValidationResult Check(int step, const Case& c) {
    StepInputs in = ValidInputs();
    c.edit(in);
    ValidationResult result;
    result.ErrStep = 99;
    const ValidationContext ctx = c.context.Context();
    switch (step) {
        case 1: ValidateStep1(in, ctx, result); break;
        case 2: ValidateStep2(in, ctx, result); break;
        case 3: ValidateStep3(in, ctx, result); break;
        case 4: ValidateStep4(in, ctx, result); break;
        case 5: ValidateStep5(in, ctx, result); break;
        case 6: ValidateStep6(in, ctx, result); break;
        default: ValidateStep7(in, ctx, 0, result); break;
    }
    return result;
}

// A failure must set ErrFlag and set ErrStep to the step checked; a pass must clear ErrFlag and
// ErrMsg but keep the seeded 99.
void RunTable(int step, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ValidationResult r = Check(step, c);
        EXPECT_EQ(r.ErrMsg, c.message);
        EXPECT_EQ(r.ErrFlag, !c.message.empty());
        EXPECT_EQ(r.ErrStep, c.message.empty() ? 99 : step) << "a pass keeps the old step";
    }
}

// Step 1 checks the wood pair before the unit pair, so an input wrong in both gets only the wood
// message; each pair fails with none or both set.
TEST(ValidateStep, OptionPairsOfStep1) {
    const std::string wood = "Please select exactly one wood type to model";
    const std::string units = "Please select exactly one measurement system";
    RunTable(1, {
        {"valid", Softwood(), [](StepInputs&) {}, ""},
        {"hardwood imperial", Softwood(), [](StepInputs& in) { in.softwood = false; in.hardwood = true; in.metric = false; in.imperial = true; }, ""},
        {"no wood", Softwood(), [](StepInputs& in) { in.softwood = false; }, wood},
        {"both woods", Softwood(), [](StepInputs& in) { in.hardwood = true; }, wood},
        {"wood wins over units", Softwood(), [](StepInputs& in) { in.softwood = false; in.metric = false; }, wood},
        {"no units", Softwood(), [](StepInputs& in) { in.metric = false; }, units},
        {"both units", Softwood(), [](StepInputs& in) { in.imperial = true; }, units},
    });
}

// The spacing bounds include both ends in both units, 1.2 to 3.0 m and 4 to 10 ft, and a ratio of
// exactly 2 passes. The range is checked before the ratio, so 1.2 by 3.1 reports the range.
// Spacings are judged in the stand's units, so 2 by 2 fails an imperial stand.
TEST(ValidateStep, PlantationSpacingsWithInclusiveBounds) {
    const std::string option = "Please select select either Plantation or Natural Regeneration";
    const std::string both = "Please enter a spacing value for both dimensions";
    const std::string metricRange = "Please ensure that both plantation spacing dimensions are within 1.2 to 3.0 meters";
    const std::string imperialRange = "Please ensure that both plantation spacing dimensions are within 4 to 10 feet";
    const std::string xRatio =
        "The plantation X spacing is more than twice the size of the Y spacing: Please decrease X spacing or increase Y spacing";
    const std::string yRatio =
        "The plantation Y spacing is more than twice the size of the X spacing: Please decrease Y spacing or increase X spacing";
    // Returns an edit that makes the stand a plantation with the given spacing texts; each case
    // holds its own pair of pointers.
    auto plant = [](const char* x, const char* y) {
        return [x, y](StepInputs& in) {
            in.natural = false;
            in.plantation = true;
            in.spacingX = x;
            in.spacingY = y;
        };
    };
    RunTable(2, {
        {"natural", Softwood(), [](StepInputs&) {}, ""},
        {"natural ignores spacings", Softwood(), [](StepInputs& in) { in.spacingX = "99"; }, ""},
        {"neither option", Softwood(), [](StepInputs& in) { in.natural = false; }, option},
        {"both options", Softwood(), [](StepInputs& in) { in.plantation = true; }, option},
        {"X empty", Softwood(), plant("", "2"), both},
        {"Y empty", Softwood(), plant("2", ""), both},
        {"zero text is not empty", Softwood(), plant("0", "2"), metricRange},
        {"1.2 x 2.4 ratio 2 passes", Softwood(), plant("1.2", "2.4"), ""},
        {"2.4 x 1.2 ratio 2 passes", Softwood(), plant("2.4", "1.2"), ""},
        {"1.2 x 2.5 Y ratio", Softwood(), plant("1.2", "2.5"), yRatio},
        {"2.5 x 1.2 X ratio", Softwood(), plant("2.5", "1.2"), xRatio},
        {"3.0 x 3.0", Softwood(), plant("3.0", "3"), ""},
        {"X 1.19", Softwood(), plant("1.19", "2"), metricRange},
        {"Y 3.01", Softwood(), plant("2", "3.01"), metricRange},
        {"range before ratio", Softwood(), plant("1.2", "3.1"), metricRange},
        {"imperial 4 x 8", Softwood(Units::Imperial), plant("4", "8"), ""},
        {"imperial 10 x 10", Softwood(Units::Imperial), plant("10", "10"), ""},
        {"imperial 3.9", Softwood(Units::Imperial), plant("3.9", "5"), imperialRange},
        {"imperial 10.1", Softwood(Units::Imperial), plant("5", "10.1"), imperialRange},
        {"imperial 4 x 8.5 ratio", Softwood(Units::Imperial), plant("4", "8.5"), yRatio},
        {"metric figures in feet", Softwood(Units::Imperial), plant("2", "2"), imperialRange},
        {"hardwood plantation passes", Hardwood(), plant("9", ""), ""},
    });
}

// ValidateStep2 also returns a RegenerationReset telling the caller what to undo on a hardwood
// stand. A plantation with a spacing asks to switch to natural regeneration and empty the
// spacings, yet flags no error. Needed() is false when nothing is to be undone, as for a natural
// stand with empty boxes or the same plantation on a softwood stand.
TEST(ValidateStep, HardwoodRegenerationIsReportedForTheWindowToApply) {
    StepInputs in = ValidInputs();
    Definition hw = Hardwood();
    ValidationResult r;
    EXPECT_FALSE(ValidateStep2(in, hw.Context(), r).Needed()) << "natural with empty boxes needs nothing";

    in.natural = false;
    in.plantation = true;
    in.spacingX = "2";
    RegenerationReset reset = ValidateStep2(in, hw.Context(), r);
    EXPECT_TRUE(reset.switchToNatural);
    EXPECT_TRUE(reset.emptySpacings);
    EXPECT_FALSE(r.ErrFlag);

    Definition sw = Softwood();
    EXPECT_FALSE(ValidateStep2(in, sw.Context(), r).Needed()) << "only hardwood stands are reset";
}

TEST(ValidateStep, SpeciesAndSite) {
    RunTable(3, {
        {"selected", Softwood(), [](StepInputs&) {}, ""},
        {"none", Softwood(), [](StepInputs& in) { in.speciesSelected = false; }, "Please select a tree species to model"},
    });

    const std::string option = "Please select a Land Capability Index or enter a Site Index";
    // Switches step 4 to a site index and sets the species caption, which picks the hardwood
    // limits; White Pine is the species the softwood cases use.
    auto site = [](const char* s, const char* species = "White Pine") {
        return [s, species](StepInputs& in) {
            in.landCap = false;
            in.siteIndex = true;
            in.site = s;
            in.speciesCaption = species;
        };
    };
    const std::string swM = "Please enter a site index between 6 meters and 30 meters";
    const std::string swI = "Please enter a site index between 19.7 feet and 98.4 feet";
    const std::string hwM = "Please enter a site index between 8 meters and 24 meters";
    const std::string hwI = "Please enter a site index between 26.2 feet and 78.7 feet";
    const std::string birchM = "Please enter a site index between 8 meters and 20 meters";
    const std::string birchI = "Please enter a site index between 26.2 feet and 65.6 feet";
    // The site-index limits include both ends: 6 to 30 m for softwood, 8 to 20 m for White Birch
    // and Red Maple, and 8 to 24 m for other hardwoods, with their feet equivalents. Text that is
    // not a number reads 0 and fails the range rather than counting as empty. The caption is
    // matched by its exact spelling, so a lower-case "white birch" gets the general hardwood
    // limits and 22 m passes.
    RunTable(4, {
        {"class selected", Softwood(), [](StepInputs&) {}, ""},
        {"neither option", Softwood(), [](StepInputs& in) { in.landCap = false; }, option},
        {"both options", Softwood(), [](StepInputs& in) { in.siteIndex = true; }, option},
        {"no class", Softwood(), [](StepInputs& in) { in.classSelected = false; }, "Please select a Land Capability Index"},
        {"site empty", Softwood(), site(""), "Please enter a Site Index"},
        {"softwood 6", Softwood(), site("6"), ""},
        {"softwood 30", Softwood(), site("30"), ""},
        {"softwood 5.9", Softwood(), site("5.9"), swM},
        {"softwood 30.1", Softwood(), site("30.1"), swM},
        {"softwood non-numeric reads 0", Softwood(), site("x"), swM},
        {"softwood 19.7 ft", Softwood(Units::Imperial), site("19.7"), ""},
        {"softwood 98.4 ft", Softwood(Units::Imperial), site("98.4"), ""},
        {"softwood 19.6 ft", Softwood(Units::Imperial), site("19.6"), swI},
        {"softwood 98.5 ft", Softwood(Units::Imperial), site("98.5"), swI},
        {"hardwood 8", Hardwood(), site("8", "Red Oak"), ""},
        {"hardwood 24", Hardwood(), site("24", "Red Oak"), ""},
        {"hardwood 7.9", Hardwood(), site("7.9", "Red Oak"), hwM},
        {"hardwood 24.1", Hardwood(), site("24.1", "Trembling Aspen"), hwM},
        {"hardwood 26.2 ft", Hardwood(Units::Imperial), site("26.2", "Red Oak"), ""},
        {"hardwood 78.8 ft", Hardwood(Units::Imperial), site("78.8", "Red Oak"), hwI},
        {"white birch 20", Hardwood(), site("20", "White Birch"), ""},
        {"white birch 20.1", Hardwood(), site("20.1", "White Birch"), birchM},
        {"red maple 7.9", Hardwood(), site("7.9", "Red Maple"), birchM},
        {"red maple 65.6 ft", Hardwood(Units::Imperial), site("65.6", "Red Maple"), ""},
        {"red maple 65.7 ft", Hardwood(Units::Imperial), site("65.7", "Red Maple"), birchI},
        {"species spelling counts", Hardwood(), site("22", "white birch"), ""},
    });
}

TEST(ValidateStep, StockingAndSimulationLength) {
    const std::string range =
        "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%";
    auto stock = [](const char* s) { return [s](StepInputs& in) { in.stocking = s; }; };
    // An empty box has its own message, while 0, 101 and 9e9, far past any 16-bit value, all fail
    // the 1 to 100 range.
    RunTable(5, {
        {"empty", Softwood(), stock(""), "Please enter a Stocking Index between 1% and 100%"},
        {"0", Softwood(), stock("0"), range},
        {"1", Softwood(), stock("1"), ""},
        {"100", Softwood(), stock("100"), ""},
        {"101", Softwood(), stock("101"), range},
        {"huge", Softwood(), stock("9e9"), range},
    });

    const std::string ageRange = "Please ensure that the Rotation Age is within 20 to 120 years";
    auto age = [](const char* s) { return [s](StepInputs& in) { in.rotAge = s; }; };
    // Switches step 6 to the DBH way and empties the age box, so a check that still reads the age
    // finds nothing there.
    auto dbh = [](const char* s) {
        return [s](StepInputs& in) {
            in.byRotAge = false;
            in.byRotDBH = true;
            in.rotAge.clear();
            in.rotDBH = s;
        };
    };
    // Ages from 20 to 120 years and DBHs from 10 to 50 cm or 4 to 20 in pass, both ends included;
    // an empty box in the chosen way has its own message.
    RunTable(6, {
        {"neither", Softwood(), [](StepInputs& in) { in.byRotAge = false; }, "Please enter simulation length in terms of an age or a DBH"},
        {"both", Softwood(), [](StepInputs& in) { in.byRotDBH = true; }, "Please enter simulation length in terms of an age or a DBH"},
        {"age empty", Softwood(), age(""), "Please enter a Rotation Age"},
        {"age 19", Softwood(), age("19"), ageRange},
        {"age 20", Softwood(), age("20"), ""},
        {"age 120", Softwood(), age("120"), ""},
        {"age 121", Softwood(), age("121"), ageRange},
        {"dbh empty", Softwood(), dbh(""), "Please enter a Rotation DBH"},
        {"dbh 10 cm", Softwood(), dbh("10"), ""},
        {"dbh 50 cm", Softwood(), dbh("50"), ""},
        {"dbh 9.9 cm", Softwood(), dbh("9.9"), "Please ensure that the Rotation DBH entered is within 10 to 50 centimeters"},
        {"dbh 50.1 cm", Softwood(), dbh("50.1"), "Please ensure that the Rotation DBH entered is within 10 to 50 centimeters"},
        {"dbh 4 in", Softwood(Units::Imperial), dbh("4"), ""},
        {"dbh 20 in", Softwood(Units::Imperial), dbh("20"), ""},
        {"dbh 3.9 in", Softwood(Units::Imperial), dbh("3.9"), "Please ensure that the Rotation DBH entered is within 4 to 20 inches"},
        {"dbh 21 in", Softwood(Units::Imperial), dbh("21"), "Please ensure that the Rotation DBH entered is within 4 to 20 inches"},
        // A hardwood stand's step offers the age box alone: a rotation DBH chosen by a loaded
        // file or an edited sequence asks for what the step shows.
        {"hardwood dbh 14 in", Hardwood(Units::Imperial), dbh("14"), "Please enter a Rotation Age"},
        {"hardwood dbh, age 80", Hardwood(), [&](StepInputs& in) { dbh("14")(in); in.rotAge = "80"; }, ""},
        {"hardwood dbh, age 200", Hardwood(), [&](StepInputs& in) { dbh("14")(in); in.rotAge = "200"; }, ageRange},
    });
}

// Treatment inputs: which kinds the pre-run left possible, and the typed values.
std::function<void(StepInputs&)> Treat(bool ba1On, bool spacingOn, bool ba2On, const char* a1, const char* d1,
                                       const char* b1, const char* s1, const char* a2 = "", const char* b2 = "",
                                       const char* tf = "") {
    // tf fills stemsAtTreatment1, the stem count a precommercial spacing is compared against.
    // Omitted trailing arguments leave treatment 2 and that count blank.
    return [=](StepInputs& in) {
        in.ba1Enabled = ba1On;
        in.spacingEnabled = spacingOn;
        in.ba2Enabled = ba2On;
        in.age1 = a1;
        in.dbh1 = d1;
        in.ba1 = b1;
        in.spacing = s1;
        in.age2 = a2;
        in.ba2 = b2;
        in.stemsAtTreatment1 = tf;
    };
}

// byDbh holds a rotation DBH of 30 and a rotation age of 0, so an age timing is refused against
// it, while a DBH timing is refused against the default rotation age of 60. A hardwood stand is
// timed by age only, so its message names only the age and a DBH alone leaves no treatment
// possible. Treatment 2 must fall between treatment 1's age and the rotation age, both ends
// included.
TEST(ValidateStep, TreatmentTiming) {
    const std::string exceed =
        "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6.";
    Definition byDbh = Softwood();
    byDbh.def.RotAge = 0;
    byDbh.def.RotDBH = 30;
    Definition hw = Hardwood();
    // With a time given, an empty parameter is reported when some kind is enabled, and neither
    // kind being possible is reported when none is.
    RunTable(7, {
        {"no treatment", Softwood(), Treat(false, false, false, "", "", "", ""), ""},
        {"age equal to rotation", Softwood(), Treat(true, false, false, "60", "", "20", ""), ""},
        {"age beyond rotation", Softwood(), Treat(true, false, false, "61", "", "20", ""), exceed},
        {"age with a rotation DBH", byDbh, Treat(true, false, false, "40", "", "20", ""), exceed},
        {"DBH with a rotation age", Softwood(), Treat(true, false, false, "", "12", "20", ""), exceed},
        {"DBH within a rotation DBH", byDbh, Treat(true, false, false, "", "12", "20", ""), ""},
        {"hardwood age beyond", hw, Treat(true, false, false, "61", "", "20", ""),
         "Age entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
        {"hardwood ignores a DBH", hw, Treat(false, false, false, "", "12", "", ""),
         "No treatment can be made at time specified for optional treatment #1.  Either clear the entry or specify a time that allows for one of the possible treatment types."},
        {"no parameter", Softwood(), Treat(true, true, false, "30", "", "", ""),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"neither kind possible", Softwood(), Treat(false, false, false, "30", "", "", ""),
         "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified."},
        {"second sooner", Softwood(), Treat(true, false, true, "30", "", "20", "", "29", "20"),
         "Age entered for treatment #2 must not be sooner than that specified in treatment #1."},
        {"second equal passes", Softwood(), Treat(true, false, true, "40", "", "20", "", "40", "20"), ""},
        {"second beyond rotation", Softwood(), Treat(true, false, true, "30", "", "20", "", "61", "20"),
         "Age entered for treatment #2 must not exceed the length of the simulation specified in step 6."},
        {"second with a rotation DBH", byDbh, Treat(true, false, true, "", "12", "20", "", "20", "20"),
         "Age entered for treatment #2 must not exceed the length of the simulation specified in step 6."},
    });
}

TEST(ValidateStep, TreatmentKindsAndValues) {
    // With both kinds enabled, exactly one of the reduction and the spacing must be filled.
    // Neither or both gives the "should never occur" message, and a single value is still
    // range-checked.
    const std::string hint = "If you do not wish to specify a treatment, clear the time specified in Age or DBH.";
    // Treatment 1's reduction message. Treatment 2 has its own, and it also needs ba2Enabled from
    // the pre-run; without it any age for treatment 2 is refused as not possible.
    const std::string baRange = "Basal Area Reduction must be in the range of 10 to 60 percent.";
    Definition imperial = Softwood(Units::Imperial);
    Definition hw = Hardwood();
    // A commercial thinning valid in every value, refused only because of the Black Spruce
    // caption.
    auto blackSpruce = [](StepInputs& in) {
        Treat(true, false, false, "30", "", "20", "")(in);
        in.speciesCaption = "Black Spruce";
    };
    // Switches the options to hardwood inside an already hardwood context. The count of 5000 stems
    // is more than 1.7 m or 1.8 m would leave, so only the hardwood range of 1.8 to 3.0 m decides.
    auto hwSpacing = [](const char* s) {
        return [s](StepInputs& in) {
            Treat(false, true, false, "30", "", "", s, "", "", "5000")(in);
            in.softwood = false;
            in.hardwood = true;
        };
    };
    // The spacing must leave no more stems than stemsAtTreatment1: in metric, 2 m leaves 10000 / 4
    // = 2500, exactly the count given, and passes. 1.9 m leaves about 2770 and is refused with the
    // least passing spacing, the root of 10000 / 2500, which is 2. A leading space in the count is
    // still read. The stem check is skipped when the count is not a number or both kinds are
    // enabled.
    RunTable(7, {
        {"commercial empty", Softwood(), Treat(true, false, false, "30", "", "", ""),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"commercial 9", Softwood(), Treat(true, false, false, "30", "", "9", ""), baRange},
        {"commercial 10", Softwood(), Treat(true, false, false, "30", "", "10", ""), ""},
        {"commercial 60", Softwood(), Treat(true, false, false, "30", "", "60", ""), ""},
        {"commercial 61", Softwood(), Treat(true, false, false, "30", "", "61", ""), baRange},
        {"black spruce", Softwood(), blackSpruce, "Black Spruce Commercial Thinnings not simulated."},
        {"precommercial 1.2", Softwood(), Treat(false, true, false, "15", "", "", "1.2", "", "", "7000"), ""},
        {"precommercial 3.1", Softwood(), Treat(false, true, false, "15", "", "", "3.1", "", "", "7000"),
         "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters."},
        {"precommercial 10.5 ft", imperial, Treat(false, true, false, "15", "", "", "10.5", "", "", "600"),
         "Spacing for precommercial thinning must be in the range of 4 to 10 feet."},
        {"hardwood 1.7", hw, hwSpacing("1.7"), "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters."},
        {"hardwood 1.8", hw, hwSpacing("1.8"), ""},
        // The suggested spacing is the least one of two decimals that passes: 8.52 ft (the root
        // 8.5206 rounded) would still leave 600.08 stems.
        {"spacing 8 ft leaves too many", imperial, Treat(false, true, false, "15", "", "", "8", "", "", " 600"),
         "Enter Spacing Greater Than  8.53"},
        {"spacing 8.52 ft still too many", imperial, Treat(false, true, false, "15", "", "", "8.52", "", "", " 600"),
         "Enter Spacing Greater Than  8.53"},
        {"suggested 8.53 ft passes", imperial, Treat(false, true, false, "15", "", "", "8.53", "", "", " 600"), ""},
        {"spacing 6.8 ft leaves too many", imperial, Treat(false, true, false, "15", "", "", "6.8", "", "", "920"),
         "Enter Spacing Greater Than  6.89"},
        {"suggested 6.89 ft passes", imperial, Treat(false, true, false, "15", "", "", "6.89", "", "", "920"), ""},
        {"exact root suggested as it is", Softwood(), Treat(false, true, false, "15", "", "", "1.9", "", "", "2500"),
         "Enter Spacing Greater Than  2"},
        {"spacing 8.6 ft", imperial, Treat(false, true, false, "15", "", "", "8.6", "", "", " 600"), ""},
        {"spacing leaving exactly tf", Softwood(), Treat(false, true, false, "15", "", "", "2", "", "", "2500"), ""},
        {"no stem count to compare", Softwood(), Treat(false, true, false, "15", "", "", "2", "", "", "enter density"), ""},
        {"both kinds, both empty", Softwood(), Treat(true, true, false, "", "", "", ""),
         "This error should never occur, but if it has, ensure that exactly one of either a commercial thinning or a spacing is specified, not both."},
        {"both kinds, both filled", Softwood(), Treat(true, true, false, "30", "", "20", "2"),
         "This error should never occur, but if it has, ensure that exactly one of either a commercial thinning or a spacing is specified, not both."},
        {"both kinds, spacing out of range", Softwood(), Treat(true, true, false, "30", "", "", "4"),
         "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters."},
        {"both kinds, BA out of range", Softwood(), Treat(true, true, false, "30", "", "70", ""), baRange},
        {"both kinds, no spacing minimum", imperial, Treat(true, true, false, "30", "", "", "8", "", "", "600"), ""},
        {"second not possible", Softwood(), Treat(true, false, false, "30", "", "20", "", "40", ""),
         "No treatment can be made at time specified for optional treatment #2.  Either clear the entry or specify a time that allows for a commerical thinning (BA% reduction)."},
        {"second reduction empty", Softwood(), Treat(true, false, true, "30", "", "20", "", "40", ""),
         "Please enter a % Basal Area Reduction for a commercial thinning in treatment #2.  " + hint},
        {"second reduction 61", Softwood(), Treat(true, false, true, "30", "", "20", "", "40", "61"),
         "Basal Area Reduction for treatment #2 must be in the range of 10 to 60 percent."},
        {"second reduction 10", Softwood(), Treat(true, false, true, "30", "", "20", "", "40", "10"), ""},
    });

    // Rules B1 and P1 are reached only without a treatment time (phase A asks first otherwise).
    RunTable(7, {
        {"commercial empty, no time", Softwood(), Treat(true, false, false, "", "", "", ""),
         "Please enter a % Basal Area Reduction for a commercial thinning treatment.  " + hint},
        {"precommercial empty, no time", Softwood(), Treat(false, true, false, "", "", "", ""),
         "Please enter a spacing for precommercial thinning treatment.  " + hint},
    });
}

// Mode 1 lets through both a treatment 1 time of 90 against the rotation of 60 and a second
// treatment sooner than the first and not enabled, while mode 0 refuses the same input.
TEST(ValidateStep, ModeOneChecksOnlyTreatmentOne) {
    StepInputs in = ValidInputs();
    Treat(true, false, false, "90", "", "20", "", "10", "")(in);  // timing and treatment 2 both wrong
    Definition sw = Softwood();
    ValidationResult r;
    ValidateStep7(in, sw.Context(), 1, r);
    EXPECT_FALSE(r.ErrFlag) << r.ErrMsg;
    ValidateStep7(in, sw.Context(), 0, r);
    EXPECT_TRUE(r.ErrFlag);
}

// ValidateSteps(n, …) checks steps up to n and stops at the first failure: the stocking of 0 fails
// step 5 before the empty rotation age of step 6 is reached.
TEST(ValidateSteps, StopsAtTheFirstFailureAndDoesNothingInAdvancedMode) {
    StepInputs in = ValidInputs();
    in.stocking = "0";
    in.rotAge = "";
    Definition sw = Softwood();
    ValidationResult r;
    ValidateSteps(7, in, sw.Context(), r);
    EXPECT_TRUE(r.ErrFlag);
    EXPECT_EQ(r.ErrStep, 5);

    // The pass clears ErrFlag while ErrStep still holds 5, so ErrStep means something only while
    // ErrFlag is on, which is how EnableAfterEdit treats it.
    ValidateSteps(4, in, sw.Context(), r);
    EXPECT_FALSE(r.ErrFlag);
    EXPECT_EQ(r.ErrStep, 5) << "a pass keeps the step of the earlier failure";

    // Advanced mode accepts everything: the stocking of 0, the empty rotation age and, below, an
    // input with no wood type all pass.
    sw.advanced = true;
    r.ErrMsg = "old";
    ValidateSteps(7, in, sw.Context(), r);
    EXPECT_FALSE(r.ErrFlag);
    in.softwood = false;
    ValidateStep1(in, sw.Context(), r);
    EXPECT_FALSE(r.ErrFlag);
    EXPECT_EQ(r.ErrMsg, "") << "each check clears the message also in advanced mode";
}

}  // namespace
}  // namespace kvr
