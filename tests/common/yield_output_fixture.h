#pragma once

// Model output files for tests, written as the growth models write them (yield_row.h): a
// 10-character YTBH line and 287-character rows of right-aligned fields, CR LF line ends.

#include "yield_row.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kvr::test {

// The values of a row that the pre-run and the tests look at; the rest follow from them.
struct StandRow {
    double sage = 0;
    double tdbh = 0;
    double mdbh = 0;
    double tf = 0;
    double th = 0;
};

inline std::string YieldRowLine(const StandRow& r, int recid = 0) {
    const double tvol = r.th * 10;
    const double age = r.sage > 0 ? r.sage : 1;
    const double values[kYieldRowValueCount] = {
        r.sage, r.tdbh, r.mdbh, r.mdbh + 2, 20.5, 18.3, 9,           // SAGE to SBA
        r.tf, r.tf / 2, r.tf / 4, r.th, r.th + 1, r.th + 2,          // TF to SH
        tvol, tvol / 2, tvol / 4, tvol / age, tvol / 2 / age, tvol / 4 / age,  // TVOL to SMAI
        tvol, tvol / 2, tvol / 4, tvol / age, tvol / 2 / age, tvol / 4 / age,  // CTVOL to CSMAI
    };
    YieldRowValues row{};
    for (std::size_t i = 0; i < kYieldRowValueCount; ++i) row[i] = static_cast<float>(values[i]);
    std::string line;
    AppendYieldRow(line, recid, row);
    line.resize(kYieldRowLength);  // without the line end
    return line;
}

inline std::string YieldOutputText(int ytbh, const std::vector<StandRow>& rows) {
    std::string text;
    AppendYtbhLine(text, static_cast<float>(ytbh));
    for (const StandRow& r : rows) text += YieldRowLine(r) + "\r\n";
    return text;
}

}  // namespace kvr::test
