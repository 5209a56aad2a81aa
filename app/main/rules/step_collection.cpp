/*
 * Copies the step inputs into the run definition through a chain in which each step's collector
 * first calls the one before it, so collecting step n refreshes steps 1 to n. The unit system read
 * in step 1 feeds the planting density of step 2, and the model type feeds both that density and
 * step 6's choice of rotation. GetStep picks the chain's entry point by number.
 */
#include "step_collection.h"

#include "step_values.h"

namespace kvr {

void GetStep1(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    // Softwood is tested first, so it wins when both options are on; with neither on, the model
    // type and unit system keep their last values.
    if (in.softwood)
        def.ModelType = ModelKind::Softwood;
    else if (in.hardwood)
        def.ModelType = ModelKind::Hardwood;
    if (in.metric)
        unitSystem = Units::Metric;
    else if (in.imperial)
        unitSystem = Units::Imperial;
}

void GetStep2(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep1(in, def, unitSystem);
    // Any stand not marked natural is collected as a plantation, even when the plantation option
    // is off.
    if (in.natural) {
        def.IsNatural = true;
        def.IsPlantation = false;
        def.SpacingX = def.SpacingY = def.PlantDensity = 0;
        return;
    }
    def.IsNatural = false;
    def.IsPlantation = true;
    def.SpacingX = ValueOf(in.spacingX);
    def.SpacingY = ValueOf(in.spacingY);
    // The density uses the unit system GetStep1 has just set, and an empty unit system counts as
    // not metric. Hardwood plantations store a density of zero.
    def.PlantDensity =
        def.ModelType == ModelKind::Softwood
            ? PlantingDensity(def.SpacingX, def.SpacingY, unitSystem == Units::Metric)
            : 0;
}

void GetStep3(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep2(in, def, unitSystem);
    // When nothing is selected, the name is cleared rather than left at its last value.
    def.SpeciesName = in.speciesSelected ? in.selectedSpecies : std::string();
}

void GetStep4(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep3(in, def, unitSystem);
    // When neither basis is chosen, the code takes the site index branch. The basis that is not
    // used is zeroed in either case.
    if (in.landCap) {
        def.UseLandCap = true;
        def.UseSiteIndex = false;
        def.LandCap = in.classSelected ? WholeValueOf(in.selectedClass) : std::int16_t{0};
        def.SiteIndex = 0;
    } else {
        def.UseLandCap = false;
        def.UseSiteIndex = true;
        def.LandCap = 0;
        def.SiteIndex = ValueOf(in.site);
    }
}

void GetStep5(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep4(in, def, unitSystem);
    def.Stocking = WholeValueOf(in.stocking);
}

void GetStep6(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep5(in, def, unitSystem);
    // A hardwood stand runs to the age its step shows, the only box it offers.
    if (in.byRotAge || in.hardwood) {
        def.ByRotAge = true;
        def.ByRotDBH = false;
        def.RotAge = WholeValueOf(in.rotAge);
        def.RotDBH = 0;
    } else {
        def.ByRotAge = false;
        def.ByRotDBH = true;
        def.RotAge = 0;
        def.RotDBH = ValueOf(in.rotDBH);
    }
}

void GetStep7(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    GetStep6(in, def, unitSystem);
    CollectTreatments(in, def);
}

void CollectTreatments(const StepInputs& in, RunDefinition& def) {
    def.T1Age = ValueOf(in.age1);
    def.T1DBH = ValueOf(in.dbh1);
    def.T1BA = ValueOf(in.ba1);
    def.T1Spacing = ValueOf(in.spacing);
    def.T2Age = ValueOf(in.age2);
    def.T2BA = ValueOf(in.ba2);
}

void GetStep(int n, const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem) {
    switch (n) {
        case 1: GetStep1(in, def, unitSystem); break;
        case 2: GetStep2(in, def, unitSystem); break;
        case 3: GetStep3(in, def, unitSystem); break;
        case 4: GetStep4(in, def, unitSystem); break;
        case 5: GetStep5(in, def, unitSystem); break;
        case 6: GetStep6(in, def, unitSystem); break;
        case 7: GetStep7(in, def, unitSystem); break;
        default: break;
    }
}

}  // namespace kvr
