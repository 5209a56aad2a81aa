/*
 * Writes the results window's one-stand text and HTML reports and settles the file name they are
 * saved under. Both turn each results row into a ReportRow through RowOf and pass it to the line
 * builders shared with the batch report. The HTML report also returns the species table its head
 * used.
 */
#include "single_run_report.h"

#include <algorithm>

#include "report_lines.h"
#include "sequence_line.h"

namespace kvr {
namespace {

ReportRow RowOf(const YieldRowTexts& cells, const char* recordId) {
    ReportRow row;
    row[0] = recordId;
    std::copy(cells.begin(), cells.end(), row.begin() + 1);
    return row;
}

}  // namespace

std::string SingleRunTextReport(const SingleRunResults& results) {
    std::string report;
    ReportWrite(report, ParameterLabelLine());
    ReportWrite(report, SequenceTextBehindPlot(results.paramLine));
    ReportWrite(report, "");
    ReportWrite(report, "YTBH: " + results.ytbhCaption);
    ReportWrite(report, TextColumnNameLine(false));
    // BatchGetDataLengths resets the widths for each row, so each line uses the defaults widened
    // only for its own values. The "N/A" identifier is never printed.
    ColumnWidths widths{};
    for (const auto& cells : results.rows) {
        ReportRow row = RowOf(cells, "N/A");
        BatchGetDataLengths(row, widths);
        ReportWrite(report, GetTextLine(row, widths));
    }
    return report;
}

HtmlReport SingleRunHtmlReport(const SingleRunResults& results, bool border,
                               const ReportStamp& stamp, ModelKind loadedSpeciesTable) {
    HtmlReport html;
    std::string& report = html.text;
    ReportWrite(report, BatchGetHTMLHeader(border));
    HtmlTableHead head =
        BatchGetHTMLTableHeader(results.ytbhValue, "N/A", results.paramLine, stamp, loadedSpeciesTable);
    ReportWrite(report, head.html);
    html.speciesTable = head.speciesTable;
    for (const auto& cells : results.rows) {
        // Only the HTML report integerizes; the text report keeps the values as the results hold
        // them.
        ReportRow row = RowOf(cells, "");
        BatchIntegerize(row);
        ReportWrite(report, BatchGetRowOutput(row));
    }
    ReportWrite(report, "</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
    return html;
}

std::string ReportSavePath(const std::string& chosenPath, ReportFormat format) {
    // The dot is looked for only after the last '/', so "out.d/yield" gets ".txt" or ".html" while
    // "yield.csv" is kept as chosen.
    std::size_t nameStart = chosenPath.find_last_of('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    if (chosenPath.find('.', nameStart) != std::string::npos) return chosenPath;
    return chosenPath + (format == ReportFormat::Text ? ".txt" : ".html");
}

}  // namespace kvr
