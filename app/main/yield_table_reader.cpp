/*
 * Reads the text a growth model wrote into a table of numbers, names the problem when that fails,
 * and turns a parsed table into the texts the results grid shows. ParseYieldTable pulls values one
 * at a time from ValueStream: one YTBH value, then repeated groups of a RECID followed by
 * kYieldColumnCount values. It stops at the first problem and then returns no table at all, never
 * a partial one. SingleRunTableTexts formats a parsed table and leaves out trailing age-0 rows.
 */
#include "yield_table_reader.h"

#include "number_text.h"

namespace kvr {
namespace {

// Runs of separators count as one, so "1, 2" or "1\r\n2" yields two values and no empty value
// between them.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

// Splits the stream into its values one at a time.
class ValueStream {
public:
    explicit ValueStream(std::string_view text) : text_(text) {}

    // The next value, or nothing at the end of the text.
    std::optional<std::string_view> Next() {
        while (pos_ < text_.size() && IsSeparator(text_[pos_])) ++pos_;
        // Trailing separators are skipped first, so text ending in a line break gives no empty
        // last value.
        if (pos_ == text_.size()) return std::nullopt;
        std::size_t start = pos_;
        while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
        // Returns views into the caller's text, which must outlive every value taken from the
        // stream.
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
        // BeginsWithNumber decides whether the value counts as a number; the stored number is
        // whatever LeadingNumber reads from it.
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
    while ((value = stream.Next())) {
        // The RECID must be numeric but is not kept.
        double recid = 0;
        if (!number(*value, recid)) {
            read.problem = YieldTableProblem::NotNumeric;
            return read;
        }
        // The row is added before its cells are read; a failure inside it leaves read.table empty,
        // so half a row never reaches the caller.
        std::array<double, kYieldColumnCount>& row = values.rows.emplace_back();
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
    // A YTBH value with no rows after it is reported as an error, not returned as an empty table.
    if (values.rows.empty()) {
        read.problem = YieldTableProblem::NoRows;
        return read;
    }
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
    // Reached only for a value outside the enumerators, and gives empty text.
    return {};
}

YieldTableTexts SingleRunTableTexts(const YieldTableValues& values) {
    YieldTableTexts texts;
    texts.ytbh = GeneralForm(values.ytbh);
    texts.rows.reserve(values.rows.size());
    for (const auto& row : values.rows) {
        std::array<std::string, kYieldColumnCount> cells;
        for (std::size_t i = 0; i < kYieldColumnCount; ++i) cells[i] = GeneralForm(row[i]);
        // HWKVR may close a table with empty periods of age 0; the first row is kept whatever
        // its age.
        if (!texts.rows.empty() && cells[0] == "0") continue;
        texts.rows.push_back(std::move(cells));
    }
    return texts;
}

}  // namespace kvr
