#pragma once

// Reading the yield table that a growth model wrote for a single run or a pre-run. The whole
// file is parsed into a buffer first; the results grid is filled only from a complete table,
// so a truncated or garbled file never shows as a result.

#include "yield_row.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

// The values of a row after its RECID, as the models write them.
inline constexpr std::size_t kYieldColumnCount = kYieldRowValueCount;

struct YieldTableValues {
    double ytbh = 0;
    // The 25 values of each row after its RECID, in file order.
    std::vector<std::array<double, kYieldColumnCount>> rows;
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

// The table as the results grid shows it: every value in general form ("12." reads 12), and
// the rows after the first whose SAGE reads "0" left out (the first data row always stays).
struct YieldTableTexts {
    std::string ytbh;
    std::vector<std::array<std::string, kYieldColumnCount>> rows;
};
YieldTableTexts SingleRunTableTexts(const YieldTableValues& values);

}  // namespace kvr
