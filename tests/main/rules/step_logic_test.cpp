/*
 * Exercises the pure rules behind a seven-step stand-definition wizard. It covers reading numbers
 * out of text boxes, planting density and land-capability class lists, and collecting the steps
 * into a RunDefinition. It also covers which step buttons and the Run and Append buttons are
 * enabled, keystroke filters for number boxes, and the help text of each step. Each test calls the
 * functions directly with plain values, so no window is involved. The tests share no state and
 * need no order.
 */
#include <gtest/gtest.h>

#include "guidance_text.h"
#include "key_filters.h"
#include "step_collection.h"
#include "step_navigation.h"
#include "step_values.h"

namespace kvr {
namespace {

// ValueOf reads the longest leading number and gives 0 when there is none, so "12x" reads 12 and
// an empty box reads 0. WholeValueOf rounds to an int16: halves go to the even neighbour, and
// values past the 16-bit range clamp to -32768 or 32767.
TEST(StepValues, BoxesReadTheirLeadingNumber) {
    EXPECT_EQ(ValueOf(""), 0);
    EXPECT_EQ(ValueOf("abc"), 0);
    EXPECT_EQ(ValueOf("1.5"), 1.5);
    EXPECT_EQ(ValueOf("12x"), 12);
    EXPECT_EQ(ValueOf(".5"), 0.5);
    EXPECT_EQ(WholeValueOf("2.5"), 2) << "halves go to the even neighbour";
    EXPECT_EQ(WholeValueOf("3.5"), 4);
    EXPECT_EQ(WholeValueOf("9e9"), 32767) << "saturates instead of overflowing";
    EXPECT_EQ(WholeValueOf("-9e9"), -32768);
}

// The boolean picks metric spacings. 2 m by 2 m gives 10000 / 4 = 2500 per hectare, and 1.2 m by
// 1.2 m gives 10000 / 1.44 = 6944.44. Imperial spacings give stems per acre, so 10 ft by 10 ft
// gives 435.68. DensityText shows at most two decimals, drops trailing zeros, uses the decimal
// point it is given and groups no digits.
TEST(StepValues, PlantingDensity) {
    EXPECT_EQ(DensityText(PlantingDensity(10, 8, false)), "544.6");
    EXPECT_EQ(DensityText(PlantingDensity(10, 10, false)), "435.68");
    EXPECT_EQ(DensityText(PlantingDensity(2, 2, true)), "2500");
    EXPECT_EQ(DensityText(PlantingDensity(10, 10, false), ","), "435,68") << "the user's decimal point";
    EXPECT_EQ(DensityText(PlantingDensity(1.2, 1.2, true), ","), "6944,44") << "no thousands separator";
    EXPECT_EQ(PlantingDensity(0, 8, false), 0) << "a zero spacing never divides";
    EXPECT_EQ(PlantingDensity(8, 0, true), 0);
}

// A softwood stand gets 13 classes even for a hardwood species name. Among hardwoods, White Birch
// and Red Maple get 3 and both aspens 5, while any other name, even an empty one, gets 4.
// LandCapEntries numbers its entries from 1 with a leading space, the same " 7" form that GetStep7
// reads back as class 7.
TEST(StepValues, LandCapabilityClasses) {
    EXPECT_EQ(LandCapClassCount(true, "White Birch"), 13);
    EXPECT_EQ(LandCapClassCount(false, "White Birch"), 3);
    EXPECT_EQ(LandCapClassCount(false, "Red Maple"), 3);
    EXPECT_EQ(LandCapClassCount(false, "Trembling Aspen"), 5);
    EXPECT_EQ(LandCapClassCount(false, "Largetooth Aspen"), 5);
    EXPECT_EQ(LandCapClassCount(false, "Red Oak"), 4);
    EXPECT_EQ(LandCapClassCount(false, ""), 4);
    std::vector<std::string> entries = LandCapEntries(13);
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(entries.front(), " 1");
    EXPECT_EQ(entries.back(), " 13");
}

// GetStep7 fills the definition and the unit system from every step at once. 10 ft by 8 ft becomes
// a density of 544.6 per acre, the " 7" class text becomes LandCap 7 and the 80.5 stocking rounds
// to 80. Boxes the chosen options do not use, here the rotation DBH and the second treatment's
// DBH, are stored as 0.
TEST(StepCollection, CollectsEveryStepInTheUnitsOfTheRun) {
    StepInputs in;
    in.softwood = true;
    in.imperial = true;
    in.plantation = true;
    in.spacingX = "10";
    in.spacingY = "8";
    in.speciesSelected = true;
    in.selectedSpecies = "Red Pine";
    in.landCap = true;
    in.classSelected = true;
    in.selectedClass = " 7";
    in.stocking = "80.5";
    in.byRotAge = true;
    in.rotAge = "60";
    in.age1 = "30";
    in.ba1 = "25";
    in.age2 = "45";
    in.ba2 = "20";
    RunDefinition def;
    std::optional<Units> units;
    GetStep7(in, def, units);
    EXPECT_EQ(def.ModelType, ModelKind::Softwood);
    EXPECT_EQ(units, Units::Imperial);
    EXPECT_TRUE(def.IsPlantation);
    EXPECT_FALSE(def.IsNatural);
    EXPECT_EQ(def.PlantDensity, 544.6);
    EXPECT_EQ(def.SpeciesName, "Red Pine");
    EXPECT_EQ(def.LandCap, 7);
    EXPECT_EQ(def.Stocking, 80) << "80.5 is a half: to the even neighbour";
    EXPECT_EQ(def.RotAge, 60);
    EXPECT_EQ(def.RotDBH, 0);
    EXPECT_EQ(def.T1Age, 30);
    EXPECT_EQ(def.T1BA, 25);
    EXPECT_EQ(def.T2Age, 45);
    EXPECT_EQ(def.T2BA, 20);
    EXPECT_EQ(def.T2DBH, 0);

    // def and units are reused from the collection above, so this checks that step 2 overwrites
    // the density already held rather than leaving it.
    in.hardwood = true;
    in.softwood = false;
    GetStep2(in, def, units);
    EXPECT_EQ(def.PlantDensity, 0) << "hardwood stands have no planting density";

    // A hardwood stand runs to the age in its step, even when the option of a rotation DBH,
    // which its step does not show, is on.
    in.byRotAge = false;
    in.byRotDBH = true;
    in.rotDBH = "14";
    GetStep6(in, def, units);
    EXPECT_TRUE(def.ByRotAge);
    EXPECT_EQ(def.RotAge, 60);
    EXPECT_EQ(def.RotDBH, 0);
    // Back on softwood with the same options, the DBH way is taken and 14 is stored, so the
    // hardwood result above came from the wood type and not from the inputs.
    in.hardwood = false;
    in.softwood = true;
    GetStep6(in, def, units);
    EXPECT_TRUE(def.ByRotDBH);
    EXPECT_EQ(def.RotDBH, 14);
    in.hardwood = true;
    in.softwood = false;

    // A loaded file in advanced mode may hold a zero spacing.
    in.softwood = true;
    in.hardwood = false;
    // A spacing text of "0" reads as 0, which PlantingDensity answers with 0, so the collected
    // density is 0.
    in.spacingX = "0";
    GetStep2(in, def, units);
    EXPECT_EQ(def.PlantDensity, 0);

    // Neither option on: the collected type and units stay.
    StepInputs none;
    // The land-capability option is on but no class is selected, so LandCap reads 0; natural
    // regeneration collects the spacing as 0 as well.
    none.natural = true;
    none.landCap = true;
    none.byRotAge = true;
    GetStep6(none, def, units);
    EXPECT_EQ(def.ModelType, ModelKind::Softwood);
    EXPECT_EQ(units, Units::Imperial);
    EXPECT_EQ(def.LandCap, 0);
    EXPECT_TRUE(def.IsNatural);
    EXPECT_EQ(def.SpacingX, 0);
}

TEST(StepNavigation, FloorsAndEnabledButtons) {
    // floors[n - 1] is the floor expected for button n; the same floors appear as the second
    // argument of DecideStepButton below, 2 for button 1 and 7 for button 6.
    const std::int16_t floors[] = {2, 2, 3, 4, 5, 7, 7};
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(StepFloor(n), floors[n - 1]);

    // ButtonsEnabledBy takes how many step buttons to enable. 0 and 1 both leave button 1 alone
    // on, a negative count turns even button 1 off, 7 adds Run and 8 adds Append as well. Advanced
    // mode turns everything on whatever the count.
    EnabledButtons zero = ButtonsEnabledBy(0, false);
    EnabledButtons one = ButtonsEnabledBy(1, false);
    for (const EnabledButtons& b : {zero, one}) {
        EXPECT_TRUE(b.steps[0]);
        for (int k = 1; k < 7; ++k) EXPECT_FALSE(b.steps[static_cast<std::size_t>(k)]);
        EXPECT_FALSE(b.run);
        EXPECT_FALSE(b.append);
    }
    EXPECT_FALSE(ButtonsEnabledBy(-1, false).steps[0]);
    EnabledButtons seven = ButtonsEnabledBy(7, false);
    EXPECT_TRUE(seven.steps[6]);
    EXPECT_TRUE(seven.run);
    EXPECT_FALSE(seven.append);
    EXPECT_TRUE(ButtonsEnabledBy(8, false).append);
    EnabledButtons advanced = ButtonsEnabledBy(0, true);
    EXPECT_TRUE(advanced.steps[6]);
    EXPECT_TRUE(advanced.run);
    EXPECT_TRUE(advanced.append);
}

// DecideStepButton(button, floor, result) returns how far to enable the buttons and whether to
// show the failure. With no failure it enables one past the floor; with a failure it enables up to
// the failing step. It reports that failure only when the failing step comes before the pressed
// button.
TEST(StepNavigation, StepButtonDecisions) {
    ValidationResult pass;
    // After a reset, button 1: floor 2, steps valid, enable up to 3.
    EXPECT_EQ(DecideStepButton(1, 2, pass).enableUpTo, 3);
    EXPECT_FALSE(DecideStepButton(1, 2, pass).reportError);
    // Button 6 counts step 7 as reached: all seven buttons, Run and Append.
    EXPECT_EQ(DecideStepButton(6, 7, pass).enableUpTo, 8);
    // Button 4 opening with a later step failing: no message, buttons up to the failure.
    ValidationResult step5{"x", true, 5};
    EXPECT_FALSE(DecideStepButton(4, 5, step5).reportError);
    EXPECT_EQ(DecideStepButton(4, 5, step5).enableUpTo, 5);
    // Button 3 with step 2 failing: reported.
    ValidationResult step2{"x", true, 2};
    EXPECT_TRUE(DecideStepButton(3, 3, step2).reportError);
    EXPECT_EQ(DecideStepButton(3, 3, step2).enableUpTo, 2);
    EXPECT_FALSE(DecideStepButton(2, 3, step2).reportError) << "the failing step itself opens";
}

// EnableAfterEdit(edited step, reached step, result) ignores ErrStep when ErrFlag is off and then
// enables one past the reached step. A failure at or after the edited step caps the buttons at
// that step, but never past one beyond the reached step: 2, 3 with a failure at 5 gives 4. A
// failure before the edited step is ignored, so 4, 5 with a failure at 2 gives 6.
TEST(StepNavigation, EnableAfterEdit) {
    ValidationResult pass;
    pass.ErrStep = 4;  // an old failure that no longer holds
    EXPECT_EQ(EnableAfterEdit(2, 5, pass), 6);
    EXPECT_EQ(EnableAfterEdit(1, 0, pass), 1) << "after a reset only button 1";
    EXPECT_EQ(EnableAfterEdit(2, 5, {"x", true, 2}), 2);
    EXPECT_EQ(EnableAfterEdit(2, 5, {"x", true, 4}), 4);
    EXPECT_EQ(EnableAfterEdit(2, 3, {"x", true, 4}), 4) << "a later failure beyond the reached step";
    EXPECT_EQ(EnableAfterEdit(2, 3, {"x", true, 5}), 4);
    EXPECT_EQ(EnableAfterEdit(4, 5, {"x", true, 2}), 6) << "a failure before the edited step";
}

// After an edit of step 7 or a pre-run, the buttons follow the stand as it stands: Append To
// Batch only for a stand that passes every step with its treatments judged.
TEST(StepNavigation, EnableForStand) {
    // Each case gives the whole stand's validation result and whether its treatments were judged.
    // enable is how far the buttons are enabled, where 8 also enables Append. A flagged failure
    // caps it at its step, and unjudged treatments cap it at 7.
    struct Case {
        const char* what;
        ValidationResult result;
        bool judged;
        std::int16_t enable;
    };
    const Case cases[] = {
        {"a valid stand", {}, true, 8},
        {"an old failure that no longer holds", {"x", false, 7}, true, 8},
        {"a treatment refused", {"x", true, 7}, true, 7},
        {"the rotation refused", {"x", true, 6}, true, 6},
        {"the first step refused", {"x", true, 1}, true, 1},
        {"treatments not judged yet", {}, false, 7},
        {"treatments not judged and the stocking refused", {"x", true, 5}, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EnableForStand(7, c.result, c.judged), c.enable);
    }
}

TEST(KeyFilters, DecimalAndIntegerBoxes) {
    // beep counts refusals: each filter must call it exactly once for a refused key and never for
    // an accepted one.
    int beeps = 0;
    auto beep = [&] { ++beeps; };
    struct Case {
        int key;
        const char* text;
        bool decimalAccepts;
        bool integerAccepts;
    };
    // The decimal filter takes digits, the codes 8 and 127, and a point only while the text holds
    // none; the integer filter takes the same keys but no point. Signs, commas, letters, spaces
    // and the other codes are refused by both.
    const Case cases[] = {
        {'0', "", true, true},  {'9', "1.5", true, true}, {8, "1.5", true, true}, {127, "", true, true},
        {'.', "1", true, false}, {'.', "1.5", false, false}, {'-', "", false, false}, {',', "", false, false},
        {'a', "", false, false}, {13, "", false, false},   {22, "1", false, false},  {' ', "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::int16_t key = static_cast<std::int16_t>(c.key);
        beeps = 0;
        // FilterDecimalKey takes the key by reference: a refused key is set to 0 in place as well
        // as returned. The key is therefore reset before the integer filter, so that filter sees
        // the original code.
        EXPECT_EQ(FilterDecimalKey(key, c.text, beep), c.decimalAccepts ? c.key : 0);
        EXPECT_EQ(key, c.decimalAccepts ? c.key : 0);
        EXPECT_EQ(beeps, c.decimalAccepts ? 0 : 1);
        key = static_cast<std::int16_t>(c.key);
        beeps = 0;
        EXPECT_EQ(FilterIntegerKey(key, beep), c.integerAccepts ? c.key : 0);
        EXPECT_EQ(beeps, c.integerAccepts ? 0 : 1);
    }
}

// RegenerationHelp shows the hardwood notice for a hardwood stand and also when no wood type is
// collected. It shows nothing for a softwood natural stand and the spacing limits, in the stand's
// units, for a softwood plantation. The expected strings pin the exact wording and line breaks.
TEST(GuidanceText, StepTexts) {
    EXPECT_EQ(RegenerationHelp(ModelKind::Hardwood, true, Units::Metric), "Plantation option not enabled for hardwood model.");
    EXPECT_EQ(RegenerationHelp(std::nullopt, false, std::nullopt), "Plantation option not enabled for hardwood model.");
    EXPECT_EQ(RegenerationHelp(ModelKind::Softwood, false, Units::Metric), "");
    EXPECT_EQ(RegenerationHelp(ModelKind::Softwood, true, Units::Imperial),
              "Please enter X and Y dimension spacings of minimum lengths: 4 ft x 4 ft (2723/ac) and of maximum "
              "lengths: 10 ft x 10 ft (436/ac).\nAs well, the ratio between the two dimensions must not exceed 2:1 "
              "for either dimension.");

    EXPECT_EQ(SpeciesHelp("Red Pine"), "Select the species which is the most dominant in your stand.");
    EXPECT_EQ(SpeciesHelp("Norway Spruce"),
              "Select the species which is the most dominant in your stand.\nNorway Spruce will normally achieve "
              "four (4) LC classes higher than other (native) species.");

    // SiteHelp adds the site-index range only when its boolean is on. The range follows the wood
    // type and, for hardwood, the species, matching the limits the step 4 validation enforces.
    const std::string opening =
        "Enter the Site Index or Land Capability (LC) based on the Softwood Land Capability curves found in the "
        "Elderholm Forestry Field Handbook (1993; pg1,2).";
    EXPECT_EQ(SiteHelp(ModelKind::Hardwood, "Trembling Aspen", false, Units::Imperial), opening);
    EXPECT_EQ(SiteHelp(ModelKind::Hardwood, "Trembling Aspen", true, Units::Imperial),
              opening + "\nThe Site Index can range from 26.2 ft to 78.7 ft. This corresponds to Land Capabilities "
                        "ranging from 1-5 cubic meters per hectare year.");
    EXPECT_EQ(SiteHelp(ModelKind::Softwood, "", true, Units::Metric),
              opening + "\nThe Site Index can range from 6 m to 30 m. This corresponds to Land Capabilities ranging "
                        "from 1-13 cubic meters per hectare year.");
    EXPECT_EQ(SiteHelp(ModelKind::Hardwood, "Red Maple", true, Units::Metric),
              opening + "\nThe Site Index can range from 8 m to 20 m. This corresponds to Land Capabilities ranging "
                        "from 1-3 cubic meters per hectare year.");
    EXPECT_EQ(SiteHelp(ModelKind::Hardwood, "Red Oak", true, Units::Metric),
              opening + "\nThe Site Index can range from 8 m to 24 m. This corresponds to Land Capabilities ranging "
                        "from 1-4 cubic meters per hectare year.");

    // LengthHelp offers both ways to a softwood stand (first argument) and only the age to a
    // hardwood one. The second argument picks the age over the DBH, and the third picks
    // centimetres over inches. The shared opening ends with a space before its line break.
    const std::string lengthOpening =
        "Enter the length of the simulation as either the ending stump age (Rotation Age) or average diameter at "
        "breast height (Rotation DBH). \n";
    EXPECT_EQ(LengthHelp(true, true, false), lengthOpening + "Rotation Age: Minimum = 20 years, Maximum = 120 years");
    EXPECT_EQ(LengthHelp(true, false, true), lengthOpening + "Rotation DBH: Minimum = 10 cm, Maximum = 50 cm");
    EXPECT_EQ(LengthHelp(true, false, false), lengthOpening + "Rotation DBH: Minimum = 4 in, Maximum = 20 in");
    EXPECT_EQ(LengthHelp(false, false, true),
              "Enter the length of the simulation as a Rotation Age.\nRotation Age: Minimum = 20 years, Maximum = 120 years");

    EXPECT_EQ(TreatmentHelp(Units::Imperial),
              "Enter the age or diameter at which a precommerical or commercial thinning is to be simulated.  "
              "Specify precommercial thinning (performed before stand is 30 ft tall) in spacing.  "
              "Specified spacing must be between 4 ft and 10 ft for softwood and 6 and 10 ft for hardwood.  "
              "Specify commercial thinning (performed after stand averages 5.5 inches in diameter) as a percentage "
              "basal area reduction.  Basal area reductions must be between 10 and 60 percent.\n"
              "Note: Treatment 2 can only be a commercial thinning.");
    // The question breaks its lines with \r\n and indents its second line with spaces inside the
    // text, so the expected string must match both exactly.
    EXPECT_EQ(std::string(kAdvancedModeQuestion),
              "Enabling advanced mode will cause all input to be reset, \r\n        and invalid input will be "
              "ignored from now on.\r\n\r\nAre you sure you want to enable advanced user mode?");
}

}  // namespace
}  // namespace kvr
