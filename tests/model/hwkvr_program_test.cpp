// The HWKVR program as KVR starts it: in the program folder's place, a temporary folder with
// the paths file and an input file of many stands, as the single run, the pre-run and the
// batch runner write them.

#include "exchange_files.h"
#include "plot_record.h"
#include "program_folder_fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kvr {
namespace {

using test::ProgramFolderTest;
using test::ReadFile;
using test::WriteFile;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A stand as KVR writes it: natural, rotation by age, treatments by age.
PlotRecord Record(const std::string& met, const std::string& spec, const std::string& lc,
                  const std::string& sib, const std::string& rage, const std::string& t1Age = "0.0",
                  const std::string& t1iba = "0.0", const std::string& isd = "0.0",
                  const std::string& t2Age = "0.0", const std::string& t2iba = "0.0",
                  const std::string& stocking = "100") {
    PlotRecord r;
    const std::string values[] = {met, "Y", spec, lc, sib, "1", "0.0", "0.0", rage, "0.0",
                                  t1Age, t2Age, "0.0", "0.0", t1iba, t2iba, isd, stocking};
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) r.fields[i] = values[i];
    return r;
}

class HwkvrProgramTest : public ProgramFolderTest {
protected:
    // Runs HWKVR in the folder on `input`; returns its exit status.
    int Run(const std::string& input) {
        WriteFile(folder_ / kPathsFileName,
                  PathsFileText((folder_ / "_HARD.TMP").string(), (folder_ / "_HARDOUT.TMP").string()));
        WriteFile(folder_ / "_HARD.TMP", input);
        return RunProgram("HWKVR");
    }
};

TEST_F(HwkvrProgramTest, ABatchOfManyStandsGivesOneTablePerLineInOrder) {
    std::string input;
    std::vector<int> recids;
    std::vector<bool> simulated;
    int recid = 0;
    const char* const codes[] = {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"};
    for (const char* code : codes) {
        for (const char* met : {"Y", "N"}) {
            const bool metric = std::string(met) == "Y";
            input += ModelInputLine(std::to_string(recid), Record(met, code, "2", "0.0", "80"));
            recids.push_back(recid++);
            simulated.push_back(true);
            input += ModelInputLine(std::to_string(recid),
                                    Record(met, code, "0", metric ? "16.5" : "54", "90", "45.0", "30.0",
                                           "0.0", "65.0", "25.0", "80"));
            recids.push_back(recid++);
            simulated.push_back(true);
        }
    }
    // Stands the model cannot simulate, between others: unknown code, a class the group lacks,
    // no class and no site index, site indices beyond what the site curves cover, a stocking
    // above 100 %, rotation ages beyond what a table holds or below 0.
    struct Unsimulated {
        const char *code, *lc, *sib, *stocking, *rage;
    };
    for (const Unsimulated& u :
         {Unsimulated{"XX", "2", "0.0", "100", "60"}, Unsimulated{"RM", "5", "0.0", "100", "60"},
          Unsimulated{"SM", "0", "0.0", "100", "60"}, Unsimulated{"TA", "0", "500", "100", "60"},
          Unsimulated{"RO", "0", "3.5", "100", "60"}, Unsimulated{"WA", "0", "18", "250", "60"},
          Unsimulated{"TA", "3", "0.0", "100", "1e17"}, Unsimulated{"SM", "3", "0.0", "100", "245.5"},
          Unsimulated{"RO", "3", "0.0", "100", "-5"}}) {
        input += ModelInputLine(std::to_string(recid),
                                Record("Y", u.code, u.lc, u.sib, u.rage, "0.0", "0.0", "0.0", "0.0", "0.0", u.stocking));
        recids.push_back(recid++);
        simulated.push_back(false);
        input += ModelInputLine(std::to_string(recid), Record("Y", "TA", "1", "0.0", "40", "20.0", "0.0", "2.5"));
        recids.push_back(recid++);
        simulated.push_back(true);
    }

    ASSERT_EQ(Run(input), 0) << ReadFile(folder_ / "errors.txt");
    const std::vector<std::string> lines = Lines(ReadFile(folder_ / "_HARDOUT.TMP"));
    std::size_t table = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        const std::string text = line.substr(0, line.size() - 1);
        if (text.size() < 11) {
            ASSERT_EQ(text.size(), 10u);
            ++table;
            continue;
        }
        ASSERT_GE(table, 1u);
        ASSERT_LE(table, recids.size());
        ASSERT_EQ(text.size(), 287u) << text;
        EXPECT_EQ(std::stoi(text.substr(0, 10)), recids[table - 1]);
        const double sage = std::stod(text.substr(11, 10));
        if (simulated[table - 1]) {
            EXPECT_GE(sage, 1) << text;
        } else {
            EXPECT_EQ(sage, 0) << text;
        }
        EXPECT_EQ(text.find('*'), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
    EXPECT_EQ(table, recids.size());

    // The console: the frame's lines, one RECID per stand in order, and an error line for each
    // stand that could not be simulated, before its RECID.
    const std::vector<std::string> console = Lines(ReadFile(folder_ / "console.txt"));
    std::vector<std::string> perStand(console.begin() + 5, console.end() - 3);
    std::size_t next = 0;
    int errors = 0;
    for (const std::string& line : perStand) {
        if (line.rfind(" ERROR... ", 0) == 0) {
            ++errors;
            EXPECT_FALSE(simulated[next]) << line;
            continue;
        }
        ASSERT_LT(next, recids.size());
        EXPECT_EQ(line, " " + std::to_string(recids[next++]));
    }
    EXPECT_EQ(next, recids.size());
    EXPECT_EQ(errors, 9);
    EXPECT_EQ(console.back(), " Program is complete.");
}

// The fewer the stems, the larger the trees grow: a plantation of a handful of stems, or a
// precommercial thinning to a spacing of 245 m, gave trees 2 m across. Spacings wider than
// 30 ft (9.144 m), as given or from a plantation's frequency, are refused with their field
// named; the widest are simulated.
TEST_F(HwkvrProgramTest, SpacingsWiderThanThirtyFeetAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::string>> changes;  // field index, value
        const char* error;  // nullptr: simulated
    };
    const Case cases[] = {
        {"a precommercial spacing of 245 m", {{10, "20.0"}, {16, "245"}}, "INPT06 (Input ISD outside the model's range)"},
        {"a precommercial spacing of 31 ft", {{0, "N"}, {4, "50"}, {10, "20.0"}, {16, "31"}}, "INPT06 (Input ISD outside the model's range)"},
        {"a plantation of 100 stems per ha", {{1, "N"}, {5, "100"}}, "INPT06 (Input FREQ outside the model's range)"},
        {"a plantation of 1e-38 stems per acre", {{0, "N"}, {4, "50"}, {1, "N"}, {5, "1e-38"}}, "INPT06 (Input FREQ outside the model's range)"},
        {"a plantation spaced 9.2 by 3 m", {{1, "N"}, {5, "0"}, {6, "9.2"}, {7, "3"}}, "INPT06 (Input SPX outside the model's range)"},
        {"a plantation spaced 3 by 40 ft", {{0, "N"}, {4, "50"}, {1, "N"}, {5, "0"}, {6, "3"}, {7, "40"}}, "INPT06 (Input SPY outside the model's range)"},
        {"a precommercial spacing of 9.1 m", {{10, "20.0"}, {16, "9.1"}}, nullptr},
        {"a plantation of 120 stems per ha", {{1, "N"}, {5, "120"}}, nullptr},
        {"a plantation spaced 9.1 by 9.1 m", {{1, "N"}, {5, "0"}, {6, "9.1"}, {7, "9.1"}}, nullptr},
    };
    std::string input;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        PlotRecord r = Record("Y", "SM", "0", "15", "80");
        for (const auto& [field, value] : cases[i].changes) r.fields[field] = value;
        input += ModelInputLine(std::to_string(i), r);
    }
    ASSERT_EQ(Run(input), 0) << ReadFile(folder_ / "errors.txt");
    const std::string console = ReadFile(folder_ / "console.txt");
    std::vector<std::vector<std::string>> tables;
    for (const std::string& line : Lines(ReadFile(folder_ / "_HARDOUT.TMP"))) {
        if (line.size() < 12) {
            tables.emplace_back();
        } else {
            ASSERT_FALSE(tables.empty());
            tables.back().push_back(line);
        }
    }
    ASSERT_EQ(tables.size(), std::size(cases));
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        if (c.error) {
            at = console.find(std::string(" ERROR... ") + c.error + "\n " + std::to_string(i) + "\n", at);
            EXPECT_NE(at, std::string::npos) << c.what << "\n" << console;
            ASSERT_EQ(tables[i].size(), 1u) << c.what;
            EXPECT_EQ(tables[i][0].find_first_not_of(" 0.\r", 10), std::string::npos) << c.what << tables[i][0];
        } else {
            EXPECT_GT(tables[i].size(), 10u) << c.what;
        }
    }
    // Only the refused stands have an error line.
    std::size_t errors = 0;
    for (std::size_t e = console.find("ERROR"); e != std::string::npos; e = console.find("ERROR", e + 1)) ++errors;
    EXPECT_EQ(errors, 6u) << console;
}

// The program remembers the site curves' top heights and the start rule's stands from one stand
// to the next: each stand's table in a batch is the one it has run alone, whatever stands of
// its species on other sites, or of other species on its site, came before it.
TEST_F(HwkvrProgramTest, EachStandOfABatchHasTheTableItHasAlone) {
    std::vector<std::string> lines;
    for (const char* code : {"TA", "RO", "YB"})
        for (const char* met : {"N", "Y"}) {
            const bool metric = std::string(met) == "Y";
            lines.push_back(ModelInputLine(std::to_string(lines.size()), Record(met, code, "1", "0.0", "121")));
            lines.push_back(ModelInputLine(std::to_string(lines.size()), Record(met, code, "3", "0.0", "80", "40.0", "30.0")));
            lines.push_back(ModelInputLine(std::to_string(lines.size()),
                                           Record(met, code, "0", metric ? "15.3" : "50.2", "163")));
            lines.push_back(ModelInputLine(std::to_string(lines.size()),
                                           Record(met, code, "0", metric ? "19.1" : "62.7", "60", "20.0", "0.0", metric ? "2.5" : "8")));
        }
    std::string alone;
    for (const std::string& line : lines) {
        ASSERT_EQ(Run(line), 0);
        alone += ReadFile(folder_ / "_HARDOUT.TMP");
    }
    std::string batch;
    for (const std::string& line : lines) batch += line;
    ASSERT_EQ(Run(batch), 0);
    EXPECT_EQ(ReadFile(folder_ / "_HARDOUT.TMP"), alone);
}

TEST_F(HwkvrProgramTest, ASingleRunIsOneTableOfRecordZero) {
    ASSERT_EQ(Run(ModelInputLine("0", Record("N", "RO", "0", "60", "60"))), 0);
    const std::vector<std::string> lines = Lines(ReadFile(folder_ / "_HARDOUT.TMP"));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 11u);
    EXPECT_EQ(lines[0].substr(8), "5.\r");  // 6 years on site 60 ft rounded
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].substr(0, 10), "         0");
    EXPECT_EQ(lines.back().substr(11, 10), "       60.");
}

}  // namespace
}  // namespace kvr
