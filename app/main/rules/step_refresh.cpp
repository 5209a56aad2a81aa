/*
 * Derives what each step's summary and inputs should show from a snapshot of the inputs, and for
 * steps 1 and 7 also from the definition as last collected. These functions only compute the
 * views; the window applies them.
 */
#include "step_refresh.h"

#include "step_values.h"

namespace kvr {
namespace {
std::string YesNo(bool yes) { return yes ? "Yes" : "No"; }
}  // namespace

Step1View ViewOfStep1(const StepInputs& in, const RunDefinition& def, std::optional<Units> unitSystem) {
    Step1View view;
    // An empty unit system or an unset model type never counts as a change, because neither
    // comparison can then hold.
    view.unitsChanged = (unitSystem == Units::Metric && in.imperial) || (unitSystem == Units::Imperial && in.metric);
    view.typeChanged =
        (def.ModelType == ModelKind::Hardwood && in.softwood) || (def.ModelType == ModelKind::Softwood && in.hardwood);
    // With metric off, the caption reads imperial even when neither option is on.
    view.unitCaption = std::string(TextOf(in.metric ? Units::Metric : Units::Imperial));
    if (in.softwood || in.hardwood) {
        view.typeCaption = std::string(TextOf(in.softwood ? ModelKind::Softwood : ModelKind::Hardwood));
        view.frameTitle = "Quelmora Models: " + view.typeCaption;
    }
    return view;
}

Step2View ViewOfStep2(const StepInputs& in) {
    Step2View view;
    view.natural = in.natural;
    view.naturalCaption = YesNo(in.natural);
    // Plantation reads Yes whenever natural is off, whatever the plantation option says.
    view.plantationCaption = YesNo(!in.natural);
    if (!in.natural) {
        view.spacingX = in.spacingX;
        view.spacingY = in.spacingY;
    }
    return view;
}

std::string DensitySummary(const StepInputs& in, const RunDefinition& def, std::optional<Units> unitSystem,
                           std::string_view decimalPoint) {
    const double x = ValueOf(in.spacingX), y = ValueOf(in.spacingY);
    // For example, metric spacings of 2 and 2.5 give (100/2.5)*(100/2) = 2000.
    if (def.ModelType != ModelKind::Softwood || !in.plantation || x == 0 || y == 0) return {};
    return DensityText(PlantingDensity(x, y, unitSystem == Units::Metric), decimalPoint);
}

Step3View ViewOfStep3(const StepInputs& in, bool advancedMode) {
    Step3View view;
    view.species = in.selectedSpecies;
    // The class count comes from the hardwood entry for the selected species.
    if (in.hardwood && !advancedMode)
        view.landCapEntries = LandCapEntries(LandCapClassCount(false, view.species));
    return view;
}

Step4View ViewOfStep4(const StepInputs& in) {
    Step4View view;
    view.byLandCap = in.landCap;
    if (in.landCap) view.landSummary = in.selectedClass;
    else view.siteSummary = in.site;
    return view;
}

Step6View ViewOfStep6(const StepInputs& in) {
    Step6View view;
    // Unlike step 7, this reads the step 1 option rather than the collected model type.
    view.dbhOffered = in.softwood;
    view.byAge = !in.softwood || in.byRotAge;
    if (view.byAge) view.ageSummary = in.rotAge;
    else view.dbhSummary = in.rotDBH;
    return view;
}

Step7View ViewOfStep7(const StepInputs& in, const RunDefinition& def) {
    Step7View view;
    view.forceByAge = def.ModelType != ModelKind::Softwood;
    // Forced timing or the by-age option wins over by-DBH. With neither option on, the timing
    // stays AsItIs.
    if (view.forceByAge || in.t1ByAge) view.timing = Treatment1Timing::ByAge;
    else if (in.t1ByDbh) view.timing = Treatment1Timing::ByDbh;
    return view;
}

}  // namespace kvr
