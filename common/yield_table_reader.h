#pragma once

// Reading what a growth model wrote: the one table of a single run or a pre-run, read as
// numbers, and the tables of a batch (one per input line), read as the texts the model wrote.
// A whole file is parsed before anything is shown or reported, so a truncated or garbled
// file never shows as a result.

#include "yield_row.h"

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

struct YieldTableValues {
    double ytbh = 0;
    // The 25 values of each row after its RECID, in file order.
    std::vector<std::array<double, kYieldRowValueCount>> rows;
};

enum class YieldTableProblem {
    Empty,       // not even the YTBH value: the model wrote nothing
    NoRows,      // a YTBH value and no row after it
    Truncated,   // the file ends inside a row
    NotNumeric,  // a value that is not a number
};

struct YieldTableRead {
    std::optional<YieldTableValues> table;
    YieldTableProblem problem = YieldTableProblem::Empty;  // meaningful when table is empty
};

// The output as a stream of values separated by blanks, TABs, commas or line ends (CR LF or
// LF): YTBH, then rows of RECID and 25 values up to the end of the file.
YieldTableRead ParseYieldTable(std::string_view text);

// What a reader tells the user about a problem; `modelName` names the program that wrote it.
std::string YieldTableProblemText(YieldTableProblem problem, std::string_view modelName);

// HWKVR may close a table with empty periods of age 0. A row is of age 0 when the whole part
// of its SAGE text's leading number is below 1 ("0.", "0", "", "*").
bool IsZeroAgeRow(std::string_view sageText);

// The table as the results grid shows it: every value in general form ("12." reads 12), and
// the rows of age 0 after the first left out (the first data row always stays).
struct YieldTableTexts {
    std::string ytbh;
    std::vector<YieldRowTexts> rows;
};
YieldTableTexts SingleRunTableTexts(const YieldTableValues& values);

// ---- Many tables, as texts ------------------------------------------------------------------

// RECID, then the 25 values SAGE to CSMAI, each as the model wrote it (trimmed).
inline constexpr std::size_t kOutputRowTextCount = kYieldRowValueCount + 1;
using OutputRowTexts = std::array<std::string, kOutputRowTextCount>;

struct OutputTable {
    std::string ytbh;   // the years-to-breast-height line, trimmed, as written ("8.")
    std::string recid;  // the RECID of the table's first row: which input line it belongs to
    // The rows, those of age 0 left out (all of them, the first included).
    std::vector<OutputRowTexts> rows;
};

struct OutputTablesRead {
    std::vector<OutputTable> tables;  // in file order; empty when the file held none
    bool complete = false;
    YieldTableProblem problem = YieldTableProblem::Empty;  // when not complete
    std::size_t problemLine = 0;  // the line (counted from 1) where reading stopped
};

// Reads a whole output file of any number of tables. The file is read line by line as
// comma-delimited items with leading blanks removed; blank lines are skipped. An item of 11
// characters or more is a row: 25 times the text up to the next blank, then the trimmed rest.
// A shorter item opens the next table. A file with nothing in it is complete and holds no
// table. Not complete: a row before any table (NotNumeric), a row that does not split into
// its 26 texts or whose RECID is not a number, a file that ends with a table that has no row
// (Truncated).
OutputTablesRead ReadOutputTables(std::string_view text);

// ---- Refused stands --------------------------------------------------------------------------

// A model that refuses a stand says so on its console (model_range.h) and still writes a table
// for it, so that every input line keeps its table; that table holds no figures and is never
// read as a stand. The refused stands of a model's console, by RECID, each with what its
// "ERROR..." lines (they come before the line with its RECID) say, as sentences in the steps'
// words joined by a blank. A stand with the INPT05 warning alone was simulated: it is not listed.
std::map<std::string, std::string> ConsoleRefusalReasons(std::string_view console);
// Whether the stand of `recid` was refused: its reason, or nothing when it was not.
std::optional<std::string> ConsoleRefusalReason(std::string_view console, std::string_view recid);

}  // namespace kvr
