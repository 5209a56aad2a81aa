#pragma once

// The single-run reports that the results window saves: its table as a text or an HTML
// report, framed by the run's parameters. Texts are ISO 8859-1 bytes.

#include <array>
#include <string>
#include <vector>

#include "html_report_head.h"
#include "yield_row.h"

namespace kvr {

// What the results window holds of the last run.
struct SingleRunResults {
    // The value rows of the grid (rows 2 onward), each its 25 cell texts SAGE to CSMAI as
    // they stand in the grid.
    std::vector<YieldRowTexts> rows;
    std::string ytbhCaption;  // the YTBH label: "7 Years from Stump to Breast Height"
    std::string ytbhValue;    // "7"
    std::string paramLine;    // "0", TAB, wood code, TAB, the 18 fields each followed by TAB
};

enum class ReportFormat { Text, Html };

// The text report: parameter labels, the parameters, YTBH, column names and one aligned line
// per row, each line ending in CR LF.
std::string SingleRunTextReport(const SingleRunResults& results);

// The HTML report: document head, one table, the rows with whole numbers in the integer
// columns, and the closing lines. `border` is the batch panel's gridlines option; for
// `loadedSpeciesTable` and the species table returned see BatchGetHTMLTableHeader. Throws
// ReportFormatError when the parameter line has fewer than 20 fields.
struct HtmlReport {
    std::string text;
    ModelKind speciesTable = ModelKind::Softwood;
};
HtmlReport SingleRunHtmlReport(const SingleRunResults& results, bool border,
                               const ReportStamp& stamp, ModelKind loadedSpeciesTable);

// The path a report is saved to: the chosen path, with ".txt" (Text) or ".html" (HTML)
// added when its file name holds no "." (folder names may hold dots).
std::string ReportSavePath(const std::string& chosenPath, ReportFormat format);

}  // namespace kvr
