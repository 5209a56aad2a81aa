#include "web_pages.h"

#include "run_definition.h"

namespace kvr {

std::string_view HandbookAddressFor(std::string_view step1Type) {
    return step1Type == kHardwood ? HardwoodHandbookAddress : SoftwoodHandbookAddress;
}

}  // namespace kvr
