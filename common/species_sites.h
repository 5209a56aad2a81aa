#pragma once

// The site rules of each species: the Land Capability classes the main window offers, the
// site indices a user may type, and for a hardwood species the site group whose classes give
// its site index. Every softwood species shares one set; hardwood species are kept by code.

#include <optional>
#include <string_view>

#include "hardwood_site_classes.h"

namespace kvr {

struct SiteIndexRange {
    double low;
    double high;
};

struct SpeciesSite {
    int landCapClasses;  // classes 1 to this are offered
    SiteIndexRange metres;
    SiteIndexRange feet;
    std::optional<HardwoodSiteGroup> hardwoodGroup;  // none: the softwood classes
};

// The rules of a hardwood species by its code ("WB"); nothing for any other code.
const SpeciesSite* FindHardwoodSite(std::string_view code);

// The rules of a hardwood species by its name exactly as the species list shows it
// ("White Birch"); nothing for any other text.
const SpeciesSite* FindHardwoodSiteByName(std::string_view name);

// The rules of the species a step-3 caption names: the softwood ones for softwood; for
// hardwood the species' own, or the tolerant hardwoods' for a caption that names none.
const SpeciesSite& SiteOfCaption(bool softwood, std::string_view caption);

}  // namespace kvr
