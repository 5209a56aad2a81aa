/*
 * Builds single lines and small blocks of the text and HTML yield reports from a ReportRow, whose
 * slot 0 is the record identifier and whose slots 1-25 are the values. Text lines right-align each
 * value in widths that BatchGetDataLengths works out per row. HTML rows escape each value, and
 * every builder leaves the final line end to ReportWrite.
 */
#include "report_lines.h"

#include "number_text.h"

namespace kvr {
namespace {

// These are row indices, one more than the kColumnKeys index because slot 0 is the record
// identifier: 1 is SAGE, 8 is TF.
constexpr std::array<std::size_t, 10> kIntegerColumns = {1, 8, 9, 10, 14, 15, 16, 20, 21, 22};

int Length(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

void ReportWrite(std::string& report, std::string_view text) {
    report.append(text);
    report.append("\r\n");
}

std::string HtmlEscape(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Each input character is mapped once and the output is never rescanned. Single quotes pass
    // through unchanged.
    for (char c : text) {
        switch (c) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

void BatchIntegerize(ReportRow& row) {
    for (std::size_t i : kIntegerColumns) {
        if (!BeginsWithNumber(row[i])) continue;
        row[i] = GeneralForm(WholePart(LeadingNumber(row[i])));
    }
}

void BatchGetDataLengths(const ReportRow& row, ColumnWidths& widths) {
    // Widths start again from the defaults on every call, so a long value widens only its own
    // row's field, not later rows. The plot column, index 0, is not touched here.
    widths = kDefaultColumnWidths;
    for (std::size_t i = 1; i < kReportRowSize; ++i)
        if (Length(row[i]) > widths[i]) widths[i] = Length(row[i]);
}

void BatchGetDataLengths(const ReportRow& row, ColumnWidths& widths, std::string_view plotLabel) {
    BatchGetDataLengths(row, widths);
    if (Length(plotLabel) > widths[0]) widths[0] = Length(plotLabel);
}

const std::string& PlotLabelOf(const ReportRow& row, std::span<const std::string> plotNums) {
    // For example, identifier "3" with five labels gives plotNums[3]. A negative or past-the-end
    // position throws instead of indexing out of range.
    double position = WholePart(LeadingNumber(row[0]));
    if (position < 0 || position >= static_cast<double>(plotNums.size()))
        throw ReportFormatError("record identifier outside the batch list: " + row[0]);
    return plotNums[static_cast<std::size_t>(position)];
}

std::string RightAligned(std::string_view text, int width) {
    std::string aligned;
    // This only pads: a text at least as long as the width comes back whole, and "12" in width 4
    // becomes "  12".
    if (width > Length(text)) aligned.assign(static_cast<std::size_t>(width - Length(text)), ' ');
    aligned.append(text);
    return aligned;
}

std::string BatchGetLineOutput(const ReportRow& row, const ColumnWidths& widths,
                               std::span<const std::string> plotNums) {
    std::string line = RightAligned(PlotLabelOf(row, plotNums), widths[0]);
    for (std::size_t i = 1; i < kReportRowSize; ++i) {
        line += '\t';
        line += RightAligned(row[i], widths[i]);
    }
    return line;
}

std::string GetTextLine(const ReportRow& row, const ColumnWidths& widths) {
    // The line starts at slot 1, so the record identifier never appears in a single-run line.
    std::string line = RightAligned(row[1], widths[1]);
    for (std::size_t i = 2; i < kReportRowSize; ++i) {
        line += '\t';
        line += RightAligned(row[i], widths[i]);
    }
    return line;
}

std::string BatchGetRowOutput(const ReportRow& row) {
    std::string html = "  <TR class=\"data\">";
    for (std::size_t i = 1; i < kReportRowSize; ++i) {
        // Each cell begins on its own CR LF-separated line and slot 0 is skipped. The last line
        // has no line end because ReportWrite adds it.
        html += "\r\n    <TD class=\"data\">";
        html += HtmlEscape(row[i]);
        html += "</TD>";
    }
    html += "\r\n  </TR>";
    return html;
}

std::string TextColumnNameLine(bool withPlotColumn) {
    std::string line;
    // The 8-character "PLOT #  " matches the default plot width of 8. Key i takes width i+1
    // because index 0 of the widths is the plot column.
    if (withPlotColumn) line = "PLOT #  \t";
    for (std::size_t i = 0; i < kColumnKeys.size(); ++i) {
        if (i > 0) line += '\t';
        line += RightAligned(kColumnKeys[i], kDefaultColumnWidths[i + 1]);
    }
    return line;
}

std::string ParameterLabelLine() {
    std::string line;
    for (std::size_t i = 0; i < kParameterLabels.size(); ++i) {
        if (i > 0) line += '\t';
        line += kParameterLabels[i];
    }
    return line;
}

std::string BatchTextHeadLine() { return "\t\t" + ParameterLabelLine(); }

std::string BatchParameterLine(std::string_view storedLine, bool labelled,
                               std::string_view assignedNumber) {
    std::string line = "# Plot # ";
    if (labelled) {
        line += storedLine;
    } else {
        line += assignedNumber;
        // Everything before the first TAB is the stored label and gives way to the runner's
        // number; with no TAB only the number remains.
        std::size_t tab = storedLine.find('\t');
        if (tab != std::string_view::npos) line += storedLine.substr(tab);
    }
    return line;
}

std::string BatchPlotLine(std::string_view plotLabel, std::string_view ytbh) {
    std::string line = "PLOT#: ";
    line += plotLabel;
    line += "\tYTBH: ";
    line += ytbh;
    return line;
}

std::string BatchNotSimulatedLine(std::string_view plotLabel, std::string_view reason) {
    std::string line = "PLOT#: ";
    line += plotLabel;
    line += "\tNOT SIMULATED";
    if (!reason.empty()) {
        line += ": ";
        line += reason;
    }
    return line;
}

std::string BatchNotSimulatedRow(std::string_view reason) {
    // colspan 25 covers the full width of the table head's rows.
    std::string row = "  <TR class=\"data\">\r\n    <TD class=\"data\" colspan=\"25\">NOT SIMULATED";
    if (!reason.empty()) row += ": " + HtmlEscape(reason);
    row += "</TD>\r\n  </TR>";
    return row;
}

}  // namespace kvr
