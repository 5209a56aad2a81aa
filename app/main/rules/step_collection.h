#pragma once

// The collecting chain: each collector copies its step's inputs into the run definition after
// collecting the steps before it, so GetStep7 fills the whole definition. GetStep1 also
// writes the program-wide unit system.

#include <string>

#include "run_definition.h"
#include "step_inputs.h"

namespace kvr {

void GetStep1(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep2(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep3(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep4(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep5(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep6(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
void GetStep7(const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);
// The treatment values of step 7 alone, as its refresh keeps them.
void CollectTreatments(const StepInputs& in, RunDefinition& def);

// Calls the collector of step n (1 to 7); any other n collects nothing.
void GetStep(int n, const StepInputs& in, RunDefinition& def, std::optional<Units>& unitSystem);

}  // namespace kvr
