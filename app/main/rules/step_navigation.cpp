/*
 * Turns a step number, the step reached and the last check's result into the step buttons to
 * enable and whether to report a failure. None of these functions keeps state.
 */
#include "step_navigation.h"

#include <algorithm>

namespace kvr {

std::int16_t StepFloor(int n) {
    static constexpr std::array<std::int16_t, 7> kFloors = {2, 2, 3, 4, 5, 7, 7};
    return n >= 1 && n <= 7 ? kFloors[static_cast<std::size_t>(n - 1)] : std::int16_t{0};
}

EnabledButtons ButtonsEnabledBy(std::int16_t n, bool advancedMode) {
    if (advancedMode) n = 8;
    EnabledButtons buttons;
    // Step 1's button is on for any n from 0 up. Run needs 7 and append needs 8, so advanced mode,
    // which forces n to 8, opens every button.
    buttons.steps[0] = n >= 0;
    for (int k = 2; k <= 7; ++k) buttons.steps[static_cast<std::size_t>(k - 1)] = n >= k;
    buttons.run = n >= 7;
    buttons.append = n >= 8;
    return buttons;
}

StepButtonDecision DecideStepButton(int n, std::int16_t stepReached, const ValidationResult& result) {
    // For n 5: a failure at step 3 enables up to 3 and reports it; a failure at step 5 enables up
    // to 5 without a report.
    if (result.ErrFlag) return {result.ErrStep, result.ErrStep < n};
    return {static_cast<std::int16_t>(std::max<int>(stepReached + 1, n)), false};
}

std::int16_t EnableAfterEdit(int n, std::int16_t stepReached, const ValidationResult& result) {
    if (result.ErrFlag && result.ErrStep == n) return result.ErrStep;
    if (result.ErrFlag && result.ErrStep > n && result.ErrStep <= stepReached) return result.ErrStep;
    return static_cast<std::int16_t>(stepReached + 1);
}

std::int16_t EnableForStand(std::int16_t stepReached, const ValidationResult& result, bool treatmentsJudged) {
    if (result.ErrFlag && result.ErrStep >= 1 && result.ErrStep <= stepReached) return result.ErrStep;
    const auto all = static_cast<std::int16_t>(stepReached + 1);
    // For example, with step 7 reached and no failure this gives 8, or 7 while the treatments are
    // unjudged, which keeps append off.
    return treatmentsJudged ? all : std::min<std::int16_t>(all, 7);
}

}  // namespace kvr
