#pragma once

// Model output files for tests, laid out as the growth models write them: a 10-character
// YTBH line and 287-character rows of right-aligned fields, CR LF line ends.

#include <array>
#include <charconv>
#include <cstdio>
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

// A value right-aligned in `width` characters, always with a decimal point (also when the
// test program runs under a decimal-comma locale, as the models write it).
inline std::string Field(double value, std::size_t width, int decimals) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    if (decimals == 0) text += '.';
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

inline std::string YieldRowLine(const StandRow& r, int recid = 0) {
    char id[16];
    std::snprintf(id, sizeof id, "%10d", recid);
    const double tvol = r.th * 10;
    const double age = r.sage > 0 ? r.sage : 1;
    // SAGE TDBH MDBH SDBH TBA MBA SBA TF MF SF TH MH SH TVOL MVOL SVOL TMAI MMAI SMAI
    // CTVOL CMVOL CSVOL CTMAI CMMAI CSMAI
    const std::array<std::string, 25> fields = {
        Field(r.sage, 10, 0), Field(r.tdbh, 10, 1), Field(r.mdbh, 10, 1),
        Field(r.mdbh + 2, 10, 1), Field(20.5, 10, 1), Field(18.3, 10, 1), Field(9, 10, 1),
        Field(r.tf, 12, 0), Field(r.tf / 2, 10, 0), Field(r.tf / 4, 10, 0),
        Field(r.th, 10, 1), Field(r.th + 1, 10, 1), Field(r.th + 2, 10, 1),
        Field(tvol, 10, 0), Field(tvol / 2, 10, 0), Field(tvol / 4, 10, 0),
        Field(tvol / age, 10, 3), Field(tvol / 2 / age, 10, 3), Field(tvol / 4 / age, 10, 3),
        Field(tvol, 10, 0), Field(tvol / 2, 10, 0), Field(tvol / 4, 10, 0),
        Field(tvol / age, 10, 3), Field(tvol / 2 / age, 10, 3), Field(tvol / 4 / age, 10, 3),
    };
    std::string line = id;
    for (const std::string& f : fields) line += ' ' + f;
    return line;
}

inline std::string YieldOutputText(int ytbh, const std::vector<StandRow>& rows) {
    std::string text = Field(ytbh, 10, 0) + "\r\n";
    for (const StandRow& r : rows) text += YieldRowLine(r) + "\r\n";
    return text;
}

}  // namespace kvr::test
