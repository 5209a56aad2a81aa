/*
 * Serves the definitions window from two fixed tables: the result-table column keys and the site
 * terms. Each entry carries its list text and a metric and an imperial title and definition.
 * VariableDefinitionItems and SiteDefinitionItems turn the tables into list items, GlossaryItemKey
 * cuts a chosen item back to its key, and DefinitionOf looks that key up in both tables and picks
 * the wording by unit system. The tables are constexpr string_views over literals, so nothing is
 * allocated until a function copies text into a returned string, and no call needs another to have
 * run first.
 */
#include "glossary.h"

#include <array>
#include <span>

#include "run_definition.h"

namespace kvr {
namespace {

// Imperial texts write an inch as a double quote right after the number.
constexpr std::array<GlossaryEntry, 25> kColumnEntries = {{
    {"SAGE", "- (Stump Age)", "Stump Height Age (SAGE):", "Stump Height Age (SAGE):",
     "The average stand age in years at stump height ( 15 cm above ground level) ",
     "The average stand age in years at stump height ( 6\" above ground level) "},
    {"TDBH", "- (Total Diameter)", "Total Diameter (TDBH):", "Total Diameter (TDBH):",
     "The quadratic mean diameter (Husch et al, 1982). The diameter at breast height (DBHob) of "
     "the tree of average basal area based on trees greater than 1 cm DBHob.",
     "The quadratic mean diameter (Husch et al, 1982). The diameter at breast height (DBHob) of "
     "the tree of average basal area based on trees greater than 1/2\" DBHob."},
    {"MDBH", "- (Merchantable Diameter)", "Merchantable Diameter (MDBH):",
     "Merchantable Diameter (MDBH):",
     "The DBHob of the tree of average basal area based on trees greater than 9 cm DBHob.",
     "The DBHob of the tree of average basal area based on trees greater than 3.5\" DBHob."},
    {"SDBH", "- (Sawlog Diameter)", "Sawlog Diameter (SDBH):", "Sawlog Diameter (SDBH):",
     "For Softwoods - The DBHob of the tree of average basal area based on trees greater than "
     "14 cm DBHob.       For Hardwoods - The DBHob of the tree of average basal area based on "
     "trees greater than 25 cm DBHob.",
     "For Softwoods - The DBHob of the tree of average basal area based on trees greater than "
     "5.5\" DBHob.       For Hardwoods - The DBHob of the tree of average basal area based on "
     "trees greater than 10\" DBHob."},
    {"TBA", "- (Total Basal Area)", "Total Basal Area (TBA):", "Total Basal Area (TBA):",
     "The cross-sectional area, at breast height, of trees greater than 1 cm DBHob, per unit "
     "area.",
     "The cross-sectional area, at breast height, of trees greater than 1/2\" DBHob, per unit "
     "area."},
    {"MBA", "- (Merchantable Basal Area)", "Merchantable Basal Area (MBA):",
     "Merchantable Basal Area (MBA):",
     "The cross sectional area, at breast height, of trees greater than 9 cm DBHob, per unit "
     "area",
     "The cross sectional area, at breast height, of trees greater than 3.5\" DBHob, per unit "
     "area"},
    {"SBA", "- (Sawlog Basal Area)", "Sawlog Basal Area (SBA):", "Sawlog Basal Area (SBA):",
     "For Softwoods - The cross-sectional area, at breast height, of trees greater thn 14 cm "
     "DBHob, per unit area.  For Hardwoods - The cross-sectional area, at breast height, of "
     "trees greater thn 25 cm DBHob, per unit area.",
     "For Softwoods - The cross-sectional area, at breast height, of trees greater thn 5.5\" "
     "DBHob, per unit area.  For Hardwoods - The cross-sectional area, at breast height, of "
     "trees greater thn 10\" DBHob, per unit area."},
    {"TF", "- (Total Frequency)", "Total Tree Frequency (TF):", "Total Tree Frequency (TF):",
     "The number of trees per unit area, greater than 1 cm DBHob.",
     "The number of trees per unit area, greater than 0.5\" DBHob."},
    {"MF", "- (Merchantable Frequency)", "Merchantable Tree Frequency (MF):",
     "Merchantable Tree Frequency (MF):",
     "The number of trees per unit area, greater than 9 cm DBHob.",
     "The number of trees per unit area, greater than 3.5\" DBHob."},
    {"SF", "- (Sawlog Frequency)", "Sawlog Tree Frequency (SF):", "Sawlog Tree Frequency (SF):",
     "For Softwoods - The number of trees per unit area, greater than 14 cm DBHob.  For "
     "Hardwoods - The number of trees per unit area, greater than 25 cm DBHob.",
     "For Softwoods - The number of trees per unit area, greater than 5.5\" DBHob.  For "
     "Hardwoods - The number of trees per unit area, greater than 10\" DBHob."},
    {"TH", "- (Total Height)", "Total Height (TH):", "Total Height (TH):",
     "Total Lorey's height (Husch el al, 1982). The height of the tree of average basal area "
     "based on trees exceeding 1 cm DBHob.",
     "Total Lorey's height (Husch el al, 1982). The height of the tree of average basal area "
     "based on trees exceeding 1/2\" DBHob."},
    {"MH", "- (Merchantable Height)", "Merchantable Height (MH):", "Merchantable Height (MH):",
     "The height of the tree of average basal area based on trees exceeding 9 cm DBHob.",
     "The height of the tree of average basal area based on trees exceeding 3.5\" DBHob."},
    {"SH", "- (Sawlog Height)", "Sawlog Height (SH):", "Sawlog Height (SH):",
     "For Softwoods - The height of the tree of average basal area based on trees exceeding "
     "14 cm DBHob.  For Hardwoods - The height of the tree of average basal area based on "
     "trees exceeding 25 cm DBHob.",
     "For Softwoods - The height of the tree of average basal area based on trees exceeding "
     "5.5\" DBHob.  For Hardwoods - The height of the tree of average basal area based on "
     "trees exceeding 10\" DBHob."},
    {"TVOL", "- (Total Volume)", "Total Volume (TVOL):", "Total Volume (TVOL):",
     "The inside-bark bole-volume in solid cubic metres per hectare, of trees 1 cm DBHob and "
     "greater, as determined from Honer's (1983) volume equations (including the stump and "
     "top). This does not include volume harvested in commercial thinnings.",
     "The inside-bark bole-volume in solid cubic feet per acre, of trees 1/2\" DBHob and "
     "greater, as determined from Honer's (1967) volume equations (including the stump and "
     "top). This does not include volume harvested in commercial thinnings."},
    {"MVOL", "- (Merchantable Volume)", "Merchantable Volume (MVOL):",
     "Merchantable Volume (MVOL):",
     "The inside-bark bole volume in solid cubic metres per hectare, of trees greater than "
     "9 cm DBHob, as determined from Honer's volume equations. The merchantable bole excludes "
     "the stump (15 cm height) and the top (the part of the bole less than 7.6 cm diameter "
     "inside bark [Dib]). This does not include volume harvested in commercial thinnings.",
     "The inside-bark bole volume in solid cubic feet per acre, of trees greater than 3.5\" "
     "DBHob, as determined from Honer's volume equations. The merchantable bole excludes the "
     "stump (6\" height) and the top (the part of the bole less than 3\" diameter inside bark "
     "[Dib]). This does not include volume harvested in commercial thinnings."},
    {"SVOL", "- (Sawlog Volume)", "Sawlog Volume (SVOL):", "Sawlog Volume (SVOL):",
     "For Softwoods - The inside-bark bole volume in solid cubic metres per hectare, of trees "
     "greater than 14 cm DBHob, as determined from Honer's volume equations. The sawlog bole "
     "excludes the stump (15 cm height) and the top (the part of the bole less than 10 cm "
     "diameter inside bark [Dib]). This does not include volume harvested in commercial "
     "thinnings.  For Hardwoods - The inside-bark bole volume in solid cubic metres per "
     "hectare, of trees greater than 25 cm DBHob, as determined from Honer's volume equations. "
     "The sawlog bole excludes the stump (15 cm height) and the top (the part of the bole less "
     "than 20 cm diameter inside bark [Dib]). This does not include volume harvested in "
     "commercial thinnings.",
     "For Softwoods - The number of board feet (fbm) per acre, of trees greater than 5.5\" "
     "DBHob, as determined from Honer's volume equations based on the standard log rule. The "
     "stump (6\" height) and the top (less than 4\" Dib) are excluded.  For Hardwoods - The "
     "inside-bark bole volume of trees greater than 10\" DBHob, as determined from Honer's "
     "volume equations, excluding the stump (6\" height) and the top (the part of the bole "
     "less than 8\" diameter inside bark [Dib]), in solid cubic metres per hectare converted "
     "to fbm per acre. This does not include volume harvested in commercial thinnings."},
    {"TMAI", "- (Total Mean Annual Increment)", "Total Mean Annual Increment (TMAI):",
     "Total Mean Annual Increment (TMAI):",
     "The total volume accumulated per unit time taken to grow this volume measured in cubic "
     "metres per hectare per year.",
     "The total volume accumulated per unit time taken to grow this volume measured in cubic "
     "feet per acre per year."},
    {"MMAI", "- (Merchantable Mean Annual Increment)",
     "Merchantable Mean Annual Increment (MMAI):", "Merchantable Mean Annual Increment (MMAI):",
     "The merchantable volume accumulated per unit time taken to grow this volume measured in "
     "cubic metres per hectare per year.",
     "The merchantable volume accumulated per unit time taken to grow this volume measured in "
     "cubic feet per acre per year."},
    {"SMAI", "- (Sawlog Mean Annual Increment)", "Sawlog Mean Annual Increment (SMAI):",
     "Sawlog Mean Annual Increment (SMAI):",
     "The sawlog volume accumulated per unit time taken to grow this volume measured in cubic "
     "metres per hectare per year.",
     "The sawlog volume accumulated per unit time taken to grow this volume measured in cubic "
     "feet per acre per year."},
    {"CTVOL", "- (Cumulative Total Volume)", "Cumulative Total Volume (CTVOL):",
     "Cumulative Total Volume (CTVOL):",
     "The cumulative total volume including standing volume plus the volume havested in any "
     "previous commercial thinnings in cubic metres per hectare.",
     "The cumulative total volume including standing volume plus the volume havested in any "
     "previous commercial thinnings in cubic feet per acre."},
    {"CMVOL", "- (Cumulative Merchantable Volume)", "Cumulative Merchantable Volume (CMVOL):",
     "Cumulative Merchantable Volume (CMVOL):",
     "The cumulative merchanatable volume including standing volume plus the volume havested "
     "in any previous commercial thinnings in cubic metres per hectare.",
     "The cumulative merchanatable volume including standing volume plus the volume havested "
     "in any previous commercial thinnings in cubic feet per acre."},
    {"CSVOL", "- (Cumulative Sawlog Volume)", "Cumulative Sawlog Volume (CSVOL):",
     "Cumulative Sawlog Volume (CSVOL):",
     "The cumulative sawlog volume including standing volume plus the volume havested in any "
     "previous commercial thinnings in cubic metres per hectare.",
     "The cumulative sawlog volume including standing volume plus the volume havested in any "
     "previous commercial thinnings in board feet per acre."},
    {"CTMAI", "- (Cumulative Total Mean Annual Increment)", "Cumulative Total MAI (CTMAI):",
     "Cumulative Total Mean Annual Increment (CTMAI):",
     "The total volume accumulated including volume harvested in previous commercial thinnings "
     "per unit time it takes to grow this volume in cubic metres per hectare per year.",
     "The total volume accumulated including volume harvested in previous commercial thinnings "
     "per unit time it takes to grow this volume in cubic feet per acre per year."},
    {"CMMAI", "- (Cumulative Merchantable Mean Annual Increment)",
     "Cumulative Merchantable MAI (CMMAI):",
     "Cumulative Merchantable Mean Annual Increment (CMMAI):",
     "The merchanatble volume accumulated including volume harvested in previous commercial "
     "thinnings per unit time it takes to grow this volume in cubic metres per hectare per "
     "year.",
     "The merchanatble volume accumulated including volume harvested in previous commercial "
     "thinnings per unit time it takes to grow this volume in cubic feet per acre per year."},
    {"CSMAI", "- (Cumulative Sawlog Mean Annual Increment)", "Cumulative Sawlog MAI (CSMAI):",
     "Cumulative Sawlog Mean Annual Increment (CSMAI):",
     "The sawlog volume accumulated including volume harvested in previous commercial "
     "thinnings per unit time it takes to grow this volume in cubic metres per hectare per "
     "year.",
     "The sawlog volume accumulated including volume harvested in previous commercial "
     "thinnings per unit time it takes to grow this volume in board feet per acre per year."},
}};

// Site terms have an empty description, so their list items are the bare keys. The keys contain
// spaces but no TAB, which lets GlossaryItemKey hand back the whole item. Neither key matches a
// column key, so DefinitionOf finds each one only here.
constexpr std::array<GlossaryEntry, 2> kSiteEntries = {{
    {"Land Capability", "", "Land Capability (LC):", "Land Capability (LC):",
     "The estimated productivity of a site in terms of Peak Mean Annual Increment (PMAI) "
     "specified in solid cubic metres per hectare per year.  Determined from Dominant Height "
     "and Breast Height Age curves found in Forestry Field Handbook (ELDRA, 1993).",
     "The estimated productivity of a site in terms of Peak Mean Annual Increment (PMAI) "
     "specified in solid cubic metres per hectare per year.  Determined from Dominant Height "
     "and Breast Height Age curves found in Forestry Field Handbook (ELDRA, 1993)."},
    {"Site Index", "", "Site Index (50) Breast Height Age:", "Site Index (50) Breast Height Age:",
     "The projected average total height of the 5 tallest free growing trees at 50 years of at "
     "Breast Height (1.3 m above ground level).  Used as an indicator of site productivity and "
     "determined from the Forestry Field Handbook (ELDRA, 1993).",
     "The projected average total height of the 5 tallest free growing trees at 50 years of at "
     "Breast Height (4.5 ft above ground level).  Used as an indicator of site productivity and "
     "determined from the Forestry Field Handbook (ELDRA, 1993)."},
}};

}  // namespace

// Builds one item per column entry as key, TAB, description, e.g. "TVOL" TAB "- (Total Volume)",
// in the array's order. That order is also the order of the column titles numbered 1 to 25 in the
// graph engine. GlossaryItemKey cuts at the first TAB, so the key must stay the text before it. A
// fresh vector is built on each call.
std::vector<std::string> VariableDefinitionItems() {
    std::vector<std::string> items;
    // The array is declared with 25 entries and given 25 initializers. A shorter initializer list
    // would leave trailing entries with empty views, and those would show up here as items holding
    // only a TAB.
    for (const GlossaryEntry& e : kColumnEntries)
        items.push_back(std::string(e.key) + "\t" + std::string(e.description));
    return items;
}

// Lists only the keys of the site terms, "Land Capability" then "Site Index", with no TAB, unlike
// the column items.
std::vector<std::string> SiteDefinitionItems() {
    std::vector<std::string> items;
    // emplace_back builds each string from the key's view; the empty descriptions of these entries
    // are never read.
    for (const GlossaryEntry& e : kSiteEntries) items.emplace_back(e.key);
    return items;
}

// The key is the item's text up to the first TAB, or the whole item when there is none: find
// returns npos and substr(0, npos) keeps everything, which is how the bare site items map to their
// keys. "SAGE" TAB "- (Stump Age)" gives "SAGE"; an empty item gives an empty key, which
// DefinitionOf reports as undefined. The result views the characters of `item`, so the caller's
// string must outlive it.
std::string_view GlossaryItemKey(std::string_view item) { return item.substr(0, item.find('\t')); }

// Searches the column entries, then the site entries, comparing keys exactly and with case, and
// returns the first match; the two tables share no key, so the search order never changes the
// answer. DefinitionOf("TVOL", Units::Metric) gives "Total Volume (TVOL):" with the cubic metres
// per hectare wording. Titles follow the unit system too: for CTMAI the metric title is
// "Cumulative Total MAI (CTMAI):" while the imperial one spells out Mean Annual Increment.
Definition DefinitionOf(std::string_view key, Units unitSystem) {
    // Every value other than Units::Metric selects the imperial wording.
    const bool metric = unitSystem == Units::Metric;
    // The two arrays differ in size, so each is viewed as a span of the same element type; this
    // walks both in one loop without copying entries.
    for (std::span<const GlossaryEntry> entries :
         {std::span<const GlossaryEntry>(kColumnEntries), std::span<const GlossaryEntry>(kSiteEntries)}) {
        // Keys within one table are distinct, so at most one entry per table can match.
        for (const GlossaryEntry& e : entries) {
            // No trimming or case folding is done, so "tvol" or "TVOL " does not match and falls
            // through to the undefined entry.
            if (e.key != key) continue;
            // The views point at literals; the returned strings are copies that the caller owns.
            return {std::string(metric ? e.metricTitle : e.imperialTitle),
                    std::string(metric ? e.metricDefinition : e.imperialDefinition)};
        }
    }
    // The fallback for a key in neither table, such as an empty key cut from an empty list item;
    // it is the same for both unit systems.
    return {"<undefined term>", "No definition exists for this item."};
}

}  // namespace kvr
