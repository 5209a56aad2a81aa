// The Apply branch of the Run button belongs to the batch panel's sequence editing; until
// that exists, Apply changes nothing.

#include "main_window_run.h"

namespace kvr {

void ApplyEditedSequence(KvrnSwd&) {}

}  // namespace kvr
