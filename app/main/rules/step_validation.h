#pragma once

// The checks of the seven steps. Each check clears the result on entry, does nothing more in
// advanced mode, and on its first failed rule sets the message, the flag and its own step.

#include <cstdint>

#include "step_inputs.h"

namespace kvr {

// Whether a hardwood stand's regeneration inputs must be set back to natural regeneration
// with empty spacing boxes. ValidateStep2 only reports it: the window applies it once the
// check has returned, because those controls' handlers run the checks again.
struct RegenerationReset {
    bool switchToNatural = false;  // Plantation on or Natural Regeneration off
    bool emptySpacings = false;    // a spacing box holds text

    bool Needed() const { return switchToNatural || emptySpacings; }
};

void ValidateStep1(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
RegenerationReset ValidateStep2(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
void ValidateStep3(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
void ValidateStep4(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
void ValidateStep5(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
void ValidateStep6(const StepInputs& in, const ValidationContext& ctx, ValidationResult& result);
// Mode 1 checks only the kind and values of treatment 1; any other mode checks everything.
void ValidateStep7(const StepInputs& in, const ValidationContext& ctx, std::int16_t mode, ValidationResult& result);

// Clears the flag, then (outside advanced mode) checks steps 1 to n in order until one fails.
RegenerationReset ValidateSteps(std::int16_t n, const StepInputs& in, const ValidationContext& ctx,
                                ValidationResult& result);

}  // namespace kvr
