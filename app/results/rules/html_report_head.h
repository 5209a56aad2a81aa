#pragma once

// The heads of an HTML report: the document head (with the gridlines option) and the head of
// one stand's table, which describes the stand from its sequence text.

#include <string>
#include <string_view>

#include "stand_kinds.h"

namespace kvr {

// The lines of the document head up to <BODY>, each followed by CR LF. `border` is the
// "Apply gridlines to data cells" option of the batch panel.
std::string BatchGetHTMLHeader(bool border);

// What the table head stamps on every table: the program's version ("1.0.0") and the date
// in the form "March 05, 2026".
struct ReportStamp {
    std::string version;
    std::string date;
};

// "mmmm dd, yyyy" with the given full month name.
std::string ReportDateText(std::string_view monthName, int day, int year);

// The opening of one stand's table and the species table it named the species from.
struct HtmlTableHead {
    std::string html;          // each line followed by CR LF
    ModelKind speciesTable = ModelKind::Softwood;
};

// The opening of one stand's table. `seq` is the stand's sequence text (plot, wood type,
// then the 18 plot record fields, TAB-separated); `ytbh` and `plot` are shown as given.
// Throws ReportFormatError when `seq` has fewer than 20 fields.
//
// The species name comes from the table of the wood type ("S" softwood, "H" hardwood); with
// any other wood type from `loadedSpeciesTable`, the model type whose table the main window
// holds. The table used is returned: the main window loads it, so that it holds the table of
// the last stand reported.
HtmlTableHead BatchGetHTMLTableHeader(std::string_view ytbh, std::string_view plot,
                                      std::string_view seq, const ReportStamp& stamp,
                                      ModelKind loadedSpeciesTable);

}  // namespace kvr
