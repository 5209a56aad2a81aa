/*
 * Hardwood gets the hardwood handbook; any other model type, or none, the softwood one.
 */
#include "web_pages.h"

#include "run_definition.h"

namespace kvr {

std::string_view HandbookAddressFor(std::optional<ModelKind> step1Type) {
    return step1Type == ModelKind::Hardwood ? HardwoodHandbookAddress : SoftwoodHandbookAddress;
}

}  // namespace kvr
