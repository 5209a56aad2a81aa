#pragma once

// The glossary of the definitions window: the 25 column keys of the results table and the
// two ways of stating a site, each with a title and a definition in metric and imperial
// wording. Plain UTF-8 texts (they are all ASCII).

#include <string>
#include <string_view>
#include <vector>

#include "stand_kinds.h"

namespace kvr {

struct GlossaryEntry {
    std::string_view key;
    std::string_view description;  // the list item's "- (...)" part; empty for the site terms
    std::string_view metricTitle;
    std::string_view imperialTitle;
    std::string_view metricDefinition;
    std::string_view imperialDefinition;
};

// The list items of the column keys ("SAGE" TAB "- (Stump Age)", ...), in grid order.
std::vector<std::string> VariableDefinitionItems();

// The list items of the site terms: "Land Capability", "Site Index".
std::vector<std::string> SiteDefinitionItems();

// The key of a list item: its text up to the first TAB.
std::string_view GlossaryItemKey(std::string_view item);

struct Definition {
    std::string title;
    std::string text;
};

// The title and definition of a key (matched exactly, with case) for `unitSystem`: the metric
// wording for metric, the imperial one otherwise. An unknown key gives
// "<undefined term>".
Definition DefinitionOf(std::string_view key, Units unitSystem);

}  // namespace kvr
