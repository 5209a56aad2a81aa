/*
 * Reads what a growth model writes into tables of values or texts. ParseYieldTable takes one run's
 * output as a stream of values split on blanks, tabs, commas and line ends: a YTBH value, then
 * rows of a RECID and 25 values, stopping at the first problem. SingleRunTableTexts turns those
 * values into shown texts. ReadOutputTables reads a batch output line by line, each table opened
 * by a short YTBH item and filled by the long row items after it. ConsoleRefusalReasons pairs the
 * console's ERROR lines with the RECID line that follows them.
 */
#include "yield_table_reader.h"

#include "model_range.h"
#include "number_text.h"

namespace kvr {
namespace {

// Line ends count as separators, so values are read across lines whatever the row breaks.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// Splits the stream into its values one at a time.
class ValueStream {
public:
    explicit ValueStream(std::string_view text) : text_(text) {}

    // The next value, or nothing at the end of the text.
    std::optional<std::string_view> Next() {
        while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
        if (pos_ == text_.size()) return std::nullopt;
        std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
        return text_.substr(start, pos_ - start);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

YieldTableRead ParseYieldTable(std::string_view text) {
    YieldTableRead read;
    ValueStream stream(text);
    auto number = [&](std::string_view value, double& out) {
        if (!BeginsWithNumber(value)) return false;
        out = LeadingNumber(value);
        return true;
    };

    YieldTableValues values;
    std::optional<std::string_view> value = stream.Next();
    if (!value) {
        read.problem = YieldTableProblem::Empty;
        return read;
    }
    if (!number(*value, values.ytbh)) {
        read.problem = YieldTableProblem::NotNumeric;
        return read;
    }
    // Each row is a RECID and exactly 25 values; the RECID is checked but not kept. A text ending
    // after 10 of a row's 25 values is Truncated.
    while ((value = stream.Next())) {
        double recid = 0;
        if (!number(*value, recid)) {
            read.problem = YieldTableProblem::NotNumeric;
            return read;
        }
        std::array<double, kYieldRowValueCount>& row = values.rows.emplace_back();
        for (double& cell : row) {
            value = stream.Next();
            if (!value) {
                read.problem = YieldTableProblem::Truncated;
                return read;
            }
            if (!number(*value, cell)) {
                read.problem = YieldTableProblem::NotNumeric;
                return read;
            }
        }
    }
    // A text holding only the YTBH value is NoRows, which shares its message with Truncated.
    if (values.rows.empty()) {
        read.problem = YieldTableProblem::NoRows;
        return read;
    }
    // The table is set only on success, so the partial row appended before a failure is never
    // seen.
    read.table = std::move(values);
    return read;
}

std::string YieldTableProblemText(YieldTableProblem problem, std::string_view modelName) {
    std::string model(modelName);
    switch (problem) {
        case YieldTableProblem::Empty:
            return "The model " + model + " ended without writing a yield table.";
        case YieldTableProblem::NoRows:
        case YieldTableProblem::Truncated:
            return "The yield table written by the model " + model +
                   " is incomplete, so it cannot be shown.";
        case YieldTableProblem::NotNumeric:
            return "The yield table written by the model " + model +
                   " could not be read, so it cannot be shown.";
    }
    // An enumerator outside those listed gives the empty text.
    return {};
}

YieldTableTexts SingleRunTableTexts(const YieldTableValues& values) {
    YieldTableTexts texts;
    texts.ytbh = GeneralForm(values.ytbh);
    texts.rows.reserve(values.rows.size());
    for (const auto& row : values.rows) {
        YieldRowTexts cells;
        // The zero-age test below reads SAGE from its GeneralForm text, so it judges what the
        // table shows.
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = GeneralForm(row[i]);
        // The first row is kept whatever its age.
        if (!texts.rows.empty() && IsZeroAgeRow(cells[0])) continue;
        texts.rows.push_back(std::move(cells));
    }
    return texts;
}

// The test reads the text's leading number, so a SAGE text of "0" marks a zero-age row;
// ReadOutputTables applies it to row texts as well.
bool IsZeroAgeRow(std::string_view sageText) { return WholePart(LeadingNumber(sageText)) < 1; }

namespace {

// A YTBH line is written in 10 characters, so once its leading blanks go its item never reaches 11
// and opens a table instead of being a row.
constexpr std::size_t kShortestRowItem = 11;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The 26 texts of a row item, or false when it has fewer.
bool SplitRow(std::string_view item, OutputRowTexts& row) {
    // The first 25 texts each end at a blank, with blanks and tabs after it skipped; whatever
    // remains, even with further blanks, is the 26th, and an item that runs out first fails.
    for (std::size_t i = 0; i + 1 < kOutputRowTextCount; ++i) {
        const std::size_t blank = item.find(' ');
        if (blank == std::string_view::npos) return false;
        row[i] = std::string(item.substr(0, blank));
        item = Trimmed(item.substr(blank + 1));
    }
    if (item.empty()) return false;
    row[kOutputRowTextCount - 1] = std::string(item);
    return true;
}

}  // namespace

OutputTablesRead ReadOutputTables(std::string_view text) {
    OutputTablesRead read;
    auto stop = [&](YieldTableProblem problem, std::size_t line) {
        read.problem = problem;
        read.problemLine = line;
        return read;
    };
    // Starts true so the first YTBH item is not taken for a table left without rows.
    bool tableHasRow = true;  // no table open yet
    std::size_t lineNumber = 0;
    std::size_t openedAt = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line may hold several comma-separated items; each is judged alone, and a blank one is
        // skipped.
        for (;;) {
            const std::size_t comma = line.find(',');
            std::string_view item = line.substr(0, comma);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            if (!Trimmed(item).empty()) {
                // Only leading spaces were removed, so this length counts trailing blanks and any
                // leading tab.
                if (item.size() >= kShortestRowItem) {
                    if (read.tables.empty()) return stop(YieldTableProblem::NotNumeric, lineNumber);
                    OutputRowTexts row;
                    if (!SplitRow(item, row)) return stop(YieldTableProblem::Truncated, lineNumber);
                    if (!BeginsWithNumber(row[0])) return stop(YieldTableProblem::NotNumeric, lineNumber);
                    OutputTable& table = read.tables.back();
                    // The table's RECID comes from its first row, even when that row is then
                    // dropped for its zero age.
                    if (!tableHasRow) table.recid = row[0];
                    tableHasRow = true;
                    if (!IsZeroAgeRow(row[1])) table.rows.push_back(std::move(row));
                } else {
                    // Two YTBH items with no row between them leave a table empty, reported at the
                    // second.
                    if (!tableHasRow) return stop(YieldTableProblem::Truncated, lineNumber);
                    read.tables.emplace_back().ytbh = std::string(Trimmed(item));
                    tableHasRow = false;
                    openedAt = lineNumber;
                }
            }
            if (comma == std::string_view::npos) break;
            line.remove_prefix(comma + 1);
        }
    }
    // A last table with no row is reported at the line that opened it.
    if (!tableHasRow) return stop(YieldTableProblem::Truncated, openedAt);
    read.complete = true;
    return read;
}


namespace {

// A console line that holds a RECID alone.
bool RecidLine(std::string_view line) {
    // One leading minus is allowed; "-" alone or an empty line is not a RECID.
    if (!line.empty() && line.front() == '-') line.remove_prefix(1);
    return !line.empty() && line.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::map<std::string, std::string> ConsoleRefusalReasons(std::string_view console) {
    std::map<std::string, std::string> reasons;
    std::string pending;
    bool refused = false;
    bool stands = false;  // past the lines that open the files
    while (!console.empty()) {
        const std::size_t end = console.find('\n');
        std::string_view line = Trimmed(console.substr(0, end));
        console.remove_prefix(end == std::string_view::npos ? console.size() : end + 1);
        // Trimmed leaves the CR of a CRLF line, so it is cut and the rest trimmed again.
        if (!line.empty() && line.back() == '\r') line = Trimmed(line.substr(0, line.size() - 1));
        if (!stands) {
            stands = line == "Output file opened";
            continue;
        }
        // Every ERROR line joins the pending reason, but it is kept only if at least one is a
        // refusal, so a refused stand's reason can include its other errors.
        if (line.starts_with("ERROR...")) {
            refused = refused || ReadRefusalConsoleLine(line).has_value();
            if (!pending.empty()) pending += ' ';
            pending += ConsoleErrorSentence(line);
        } else if (RecidLine(line)) {
            if (refused) reasons[std::string(line)] = std::move(pending);
            pending.clear();
            refused = false;
        }
    }
    return reasons;
}

// Each call rereads the whole console, and the RECID must match the line's text exactly, so "12"
// does not find a stand printed as "0012".
std::optional<std::string> ConsoleRefusalReason(std::string_view console, std::string_view recid) {
    std::map<std::string, std::string> reasons = ConsoleRefusalReasons(console);
    const auto found = reasons.find(std::string(recid));
    if (found == reasons.end()) return std::nullopt;
    return std::move(found->second);
}

}  // namespace kvr
