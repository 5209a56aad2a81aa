#pragma once

// The decisions of the step buttons and of the silent re-check after an edit: how far the
// user has come, which buttons may be pressed, and whether a failure is reported.

#include <array>
#include <cstdint>

#include "step_inputs.h"

namespace kvr {

// The step reached that pressing step button n (1 to 7) counts at least: 2, 2, 3, 4, 5, 7, 7.
std::int16_t StepFloor(int n);

// Which buttons EnableSteps(n) leaves usable.
struct EnabledButtons {
    std::array<bool, 7> steps{};  // Step1_Btn ... Step7_Btn
    bool run = false;
    bool append = false;
};
EnabledButtons ButtonsEnabledBy(std::int16_t n, bool advancedMode);

// What step button n does after its check.
struct StepButtonDecision {
    std::int16_t enableUpTo = 0;  // the argument of EnableSteps
    bool reportError = false;     // show the message and bring up the failing step instead
};
StepButtonDecision DecideStepButton(int n, std::int16_t stepReached, const ValidationResult& result);

// The argument of EnableSteps after the silent re-check of an edit of step n.
std::int16_t EnableAfterEdit(int n, std::int16_t stepReached, const ValidationResult& result);

// The argument of EnableSteps once step 7 has been reached and its treatments were edited or
// judged by a pre-run: the buttons up to the first failing step, all of them (Run and Append
// To Batch included) for a stand that passes every step. A stand whose treatment options are
// not known (its pre-run failed or waits) cannot be appended yet: Run, which judges it, stays.
std::int16_t EnableForStand(std::int16_t stepReached, const ValidationResult& result, bool treatmentsJudged);

}  // namespace kvr
