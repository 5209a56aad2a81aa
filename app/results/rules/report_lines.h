#pragma once

// The lines of the text and HTML reports of yield tables, shared by the results window's Save
// (one stand) and the batch runner (one table per stand). Plain C++ on byte strings: every
// text is ISO 8859-1, as the report files are, so a line's length is its character count.
//
// A report is a sequence of writes, each followed by CR LF (ReportWrite). The operations here
// build the text of one write; none of them writes a line end of its own except where a
// block holds several lines.

#include <array>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "yield_row.h"
#include "yield_table_reader.h"

namespace kvr {

// Index 0 the record identifier (a batch list position; "N/A" in a single-run report), then
// the 25 values SAGE to CSMAI as text.
inline constexpr std::size_t kReportRowSize = kOutputRowTextCount;
using ReportRow = OutputRowTexts;

// The names a text report's parameter lines give a sequence's fields after the plot label, in
// the order of the sequence line.
inline constexpr std::array<std::string_view, 19> kParameterLabels = {
    "WOOD", "UNIT", "NAT", "SPEC", "LC", "SI", "FREQ", "XSPC", "YSPC", "RAGE",
    "RDBH", "T1AGE", "T2AGE", "T1DBH", "T2DBH", "IBA1", "IBA2", "ISD", "STK%"};

// The field widths of a text data line; index 0 is the plot column.
using ColumnWidths = std::array<int, kReportRowSize>;
inline constexpr ColumnWidths kDefaultColumnWidths = {
    8, 4, 4, 4, 4, 5, 5, 5, 6, 4, 4, 4, 4, 4, 5, 5, 5, 7, 7, 7, 5, 5, 5, 7, 7, 7};

// The 25 column keys, in grid and report order.
inline constexpr std::array<std::string_view, kYieldRowValueCount> kColumnKeys = {
    "SAGE", "TDBH", "MDBH", "SDBH", "TBA", "MBA", "SBA", "TF", "MF", "SF", "TH", "MH", "SH",
    "TVOL", "MVOL", "SVOL", "TMAI", "MMAI", "SMAI", "CTVOL", "CMVOL", "CSVOL", "CTMAI",
    "CMMAI", "CSMAI"};

// A sequence text too short for a table head, or a record identifier that names no plot.
// The writer keeps what it wrote before and reports the failure its own way.
class ReportFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Appends one write: the text and CR LF.
void ReportWrite(std::string& report, std::string_view text);

// `&`, `<`, `>` and `"` as HTML entities. Texts that a file or the user supplies (plot labels,
// values, parameter fields) pass through this in HTML reports; numbers and the system's own
// texts come out unchanged.
std::string HtmlEscape(std::string_view text);

// Replaces each integer column (SAGE, TF, MF, SF, TVOL, MVOL, SVOL, CTVOL, CMVOL, CSVOL) by
// the whole part of its leading number ("987." -> "987", "-0.5" -> "-1"). A text that does
// not begin with a number (the models' "*" for a value too wide for its field) stays as it
// is, so an overflow is never reported as 0.
void BatchIntegerize(ReportRow& row);

// Sets `widths` to the defaults, widened for each value of the row that is longer; with a
// plot label, index 0 is widened for the label the same way.
void BatchGetDataLengths(const ReportRow& row, ColumnWidths& widths);
void BatchGetDataLengths(const ReportRow& row, ColumnWidths& widths, std::string_view plotLabel);

// The plot label of a batch row: the entry of `plotNums` at the whole part of index 0's
// leading number. Throws ReportFormatError when that position is outside `plotNums`.
const std::string& PlotLabelOf(const ReportRow& row, std::span<const std::string> plotNums);

// `text` right-aligned in a field of `width` characters (never cut).
std::string RightAligned(std::string_view text, int width);

// The batch text data line: the right-aligned plot label, then TAB and each right-aligned
// value. Throws ReportFormatError as PlotLabelOf.
std::string BatchGetLineOutput(const ReportRow& row, const ColumnWidths& widths,
                               std::span<const std::string> plotNums);

// The single-run text data line: the right-aligned values SAGE to CSMAI, TAB-separated.
std::string GetTextLine(const ReportRow& row, const ColumnWidths& widths);

// The HTML data row of values SAGE to CSMAI (several lines, no line end after the last).
std::string BatchGetRowOutput(const ReportRow& row);

// The column-name line of a text report, with the plot column (batch) or without it.
std::string TextColumnNameLine(bool withPlotColumn);

// "WOOD" TAB "UNIT" ... "STK%": the labels of a sequence's parameters.
std::string ParameterLabelLine();

// The first line of a batch text report: two TABs, then the parameter labels.
std::string BatchTextHeadLine();

// A batch text report's parameter line of one sequence: "# Plot # " and the stored line; for
// an unlabelled sequence the runner's number takes the place of the stored label.
std::string BatchParameterLine(std::string_view storedLine, bool labelled,
                               std::string_view assignedNumber);

// The heading line of one stand in a batch text report.
std::string BatchPlotLine(std::string_view plotLabel, std::string_view ytbh);

// The heading line of a stand that the model refused (it has no table): "PLOT#: ", the label,
// a TAB and "NOT SIMULATED: " with the model's reason, or "NOT SIMULATED" alone.
std::string BatchNotSimulatedLine(std::string_view plotLabel, std::string_view reason);

// The HTML row that takes the place of a refused stand's data rows, spanning the 25 columns:
// "NOT SIMULATED" and the reason as in the text report.
std::string BatchNotSimulatedRow(std::string_view reason);

// The writes that close tables and the document of an HTML report.
inline constexpr std::string_view kHtmlTableEndBetweenStands = "</TABLE><br>\r\n";
inline constexpr std::string_view kHtmlDocumentEnd = "</BODY>\r\n</HTML>\r\n";

}  // namespace kvr
