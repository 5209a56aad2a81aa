/*
 * Picks the model name from the model type: the softwood model for kSoftwood, and the hardwood
 * model for any other text.
 */
#include "model_runner.h"

#include "exchange_files.h"
#include "run_definition.h"

namespace kvr {

std::string_view ModelNameFor(std::string_view modelType) {
    return modelType == kSoftwood ? kSoftwoodModelName : kHardwoodModelName;
}

}  // namespace kvr
