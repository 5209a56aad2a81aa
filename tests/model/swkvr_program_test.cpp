// SWKVR run as KVR runs it: a process in a folder with its own paths file.

#include "exchange_files.h"
#include "program_folder_fixture.h"
#include "yield_row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace kvr {
namespace {

using test::ProgramFolderTest;
using test::ReadFile;
using test::WriteFile;
namespace fs = std::filesystem;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

class SwkvrTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        WriteFile(folder_ / kPathsFileName, PathsFileText(Input().string(), Output().string()));
    }

    fs::path Input() const { return folder_ / kSingleInputName; }
    fs::path Output() const { return folder_ / kSingleOutputName; }

    // Runs SWKVR with the folder as working directory; returns its exit status.
    int Run(const std::string& input) {
        WriteFile(Input(), input);
        return RunModel();
    }
    int RunModel() {
        const int status = RunProgram("SWKVR");
        console_ = ReadFile(folder_ / "console.txt");
        errors_ = ReadFile(folder_ / "errors.txt");
        return status;
    }

    std::string console_, errors_;
};

// RECID, a TAB, the 18 fields each followed by a TAB, CR LF: as KVR writes a line.
std::string Line(const std::string& recid, const std::vector<std::string>& fields) {
    std::string line = recid + "\t";
    for (const std::string& f : fields) line += f + "\t";
    return line + "\r\n";
}

// The stands of the golden file, one of each kind (its digits agree with a separate
// single-precision computation of the same equations):
//  0  KVR's own example: imperial natural White Spruce, class 5, rotation age 60.
//  1  metric Red Pine plantation of 2500 stems/ha, site index 18.5 m, rotation age 70,
//     commercial thinnings of 30 % at 30 years and 25 % at 50 years.
//  2  metric natural Balsam Fir, class 9, run to a DBH of 25 cm, precommercial spacing of 2.4 m
//     when the DBH reaches 5 cm, 80 % stocking.
//  3  imperial Eastern Hemlock plantation spaced 7 x 9 ft, site index 55 ft, rotation age 90,
//     a commercial thinning of 35 % when the DBH reaches 7 in.
const std::string kGoldenInput =
    Line("0", {"N", "Y", "WS", "5", "0.0", "1", "0.0", "0.0", "60", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"}) +
    Line("1", {"Y", "N", "RP", "0", "18.5", "2500", "0.0", "0.0", "70", "0.0", "30", "50", "0.0", "0.0", "30", "25", "0.0", "100"}) +
    Line("2", {"Y", "Y", "BF", "9", "0.0", "1", "0.0", "0.0", "0", "25", "0.0", "0.0", "5", "0.0", "0.0", "0.0", "2.4", "80"}) +
    Line("3", {"N", "N", "EH", "0", "55", "0", "7", "9", "90", "0.0", "0.0", "0.0", "7", "0.0", "35", "0.0", "0.0", "100"});

TEST_F(SwkvrTest, GoldenTablesOfRepresentativeStands) {
    ASSERT_EQ(Run(kGoldenInput), 0) << errors_;
    EXPECT_EQ(ReadFile(Output()), ReadFile(fs::path(KVR_TEST_DATA_DIR) / "swkvr_golden.out"));
    EXPECT_EQ(errors_, "");
    const std::string tail = " 0\n" + std::string(34, ' ') + "\n 1\n" + std::string(34, ' ') + "\n 2\n" +
                             std::string(34, ' ') + "\n 3\n Input file closed.\n Output file closed.\n"
                             " Program is complete.\n";
    EXPECT_TRUE(console_.ends_with(tail)) << console_;
    EXPECT_TRUE(console_.starts_with(" Path file opened\n " + Input().string() + " "));
    for (const std::string& line : Lines(ReadFile(Output()))) {
        EXPECT_TRUE(line.size() == 10 || line.size() == 287) << line;
    }
}

TEST_F(SwkvrTest, NullValuesTakeThePreviousRecordAsReadNotAsConverted) {
    // Record 1 is metric with a site index of 15 m, which the model converts to feet; record 2
    // leaves SIB (and everything after it) to the previous record with a slash after SPEC.
    const std::vector<std::string> fields = {"Y", "Y", "BS", "0", "15", "1", "0.0", "0.0", "60", "0.0",
                                             "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
    ASSERT_EQ(Run(Line("1", fields) + "2 Y Y BS 0 /\r\n" + Line("2", fields)), 0) << errors_;
    const std::vector<std::string> lines = Lines(ReadFile(Output()));
    ASSERT_EQ(lines.size() % 3, 0u);
    const std::size_t table = lines.size() / 3;
    for (std::size_t i = 0; i < table; ++i) {
        EXPECT_EQ(lines[table + i], lines[2 * table + i]) << i;
    }
}

TEST_F(SwkvrTest, StandsWithoutAUsableSiteStillGetTheirTable) {
    // A site index below 1.6 m (no start age gives a mean height of 4.5 ft), one of 1.76 m
    // (which reaches it only at 130 years, after the search's last age of 125), a class beyond
    // the site tables, class 0 with no site index and class 14 (no site index in the tables).
    const std::vector<std::string> rest = {"1", "0.0", "0.0", "60", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
    std::string input;
    const char* sites[][3] = {{"Y", "0", "1.5"}, {"N", "20", "0.0"}, {"N", "0", "0.0"}, {"Y", "14", "0.0"}, {"N", "0", "-99"},
                              {"Y", "0", "1.76"}};
    int recid = 10;
    for (const auto& site : sites) {
        std::vector<std::string> fields = {site[0], "Y", "WS", site[1], site[2]};
        fields.insert(fields.end(), rest.begin(), rest.end());
        input += Line(std::to_string(recid++), fields);
    }
    ASSERT_EQ(Run(input), 0) << errors_;
    const std::vector<std::string> lines = Lines(ReadFile(Output()));
    ASSERT_EQ(lines.size(), 12u);
    // The start row is the start age the record's normalisation reached (a natural stand on the
    // poor site first waits for a breast-height age above 2), and nothing else; like every
    // refused stand's table, it has no years to breast height, also where the site curve gave
    // some and only the start-age search failed.
    const char* ages[] = {"        40.", "         5.", "         5.", "         5.", "         5.", "        40."};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(lines[2 * i], "        0.") << i;
        EXPECT_EQ(lines[2 * i + 1].substr(0, 21), std::string(8, ' ') + std::to_string(10 + i) + ages[i]);
        EXPECT_EQ(lines[2 * i + 1].find_first_not_of(" 0.", 21), std::string::npos) << lines[2 * i + 1];
        EXPECT_EQ(lines[2 * i + 1].size(), 287u);
    }
    const std::string error = " ERROR... INPT04 (Input site index/land capability class)\n";
    std::size_t count = 0;
    for (std::size_t at = console_.find(error); at != std::string::npos; at = console_.find(error, at + 1)) ++count;
    EXPECT_EQ(count, 6u) << console_;
}

// A record outside what the equations cover is not simulated: like a stand without a site it
// gets its "ERROR..." line and the table of its start age alone, never a table of negative
// diameters and overflowed fields; the run still ends with status 0. Records at the edges of
// the range are simulated into plain figures.
TEST_F(SwkvrTest, RecordsOutsideTheModelsRangeAreRefusedLikeAStandWithoutASite) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
        const char* error;  // the console's ERROR line
    };
    auto stand = [](std::vector<std::pair<std::size_t, std::string>> changes) {
        std::vector<std::string> f = {"N", "Y", "WS", "5", "0.0", "1", "0.0", "0.0", "60", "0.0",
                                      "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
        for (const auto& [index, value] : changes) f[index] = value;
        return f;
    };
    const char* site = "ERROR... INPT04 (Input site index/land capability class)";
    const Case cases[] = {
        {"site index 60 m beside class 6", stand({{0, "Y"}, {3, "6"}, {4, "60"}}), site},
        {"site index 33 m", stand({{0, "Y"}, {3, "0"}, {4, "33"}}), site},
        {"site index 106 ft", stand({{3, "0"}, {4, "106"}}), site},
        {"site index 500 ft in a plantation", stand({{1, "N"}, {3, "0"}, {4, "500"}, {5, "680"}}), site},
        {"stocking 150", stand({{17, "150"}}), "ERROR... INPT06 (Input STK% outside the model's range)"},
        {"stocking -50", stand({{17, "-50"}}), "ERROR... INPT06 (Input STK% outside the model's range)"},
        {"stocking 0", stand({{17, "0"}}), "ERROR... INPT06 (Input STK% outside the model's range)"},
        {"a thinning of 150 %", stand({{10, "30"}, {14, "150"}}), "ERROR... INPT06 (Input T1IBA outside the model's range)"},
        {"a second thinning of -10 %", stand({{10, "30"}, {11, "45"}, {14, "30"}, {15, "-10"}}),
         "ERROR... INPT06 (Input T2IBA outside the model's range)"},
        {"a negative planting density", stand({{1, "N"}, {5, "-100"}}), "ERROR... INPT06 (Input FREQ outside the model's range)"},
        {"a negative spacing", stand({{1, "N"}, {5, "0"}, {6, "-8"}, {7, "-8"}}), "ERROR... INPT06 (Input SPX outside the model's range)"},
        {"a negative rotation age", stand({{8, "-50"}}), "ERROR... INPT06 (Input RAGE outside the model's range)"},
        {"a negative precommercial spacing", stand({{10, "15"}, {16, "-5"}}), "ERROR... INPT06 (Input ISD outside the model's range)"},
        {"a negative class", stand({{3, "-60"}}), "ERROR... INPT06 (Input LC outside the model's range)"},
        // The site curve of a site index at or below breast height never reaches it; a tiny
        // one overflowed the curve's exponent into a table of stars.
        {"site index 1e-10 m", stand({{0, "Y"}, {3, "0"}, {4, "1e-10"}}), site},
        {"site index 1e-45 ft", stand({{3, "0"}, {4, "1e-45"}}), site},
        {"site index 1e-5 ft in a plantation", stand({{1, "N"}, {3, "0"}, {4, "1e-5"}, {5, "680"}}), site},
        {"site index 4.5 ft", stand({{3, "0"}, {4, "4.5"}}), site},
        // Spacings beyond the free-growth curve's gave trees of hundreds of inches.
        {"a plantation of 48 stems per acre", stand({{1, "N"}, {5, "48"}}), "ERROR... INPT06 (Input FREQ outside the model's range)"},
        {"a plantation of 1e-38 stems per ha", stand({{0, "Y"}, {1, "N"}, {5, "1e-38"}}), "ERROR... INPT06 (Input FREQ outside the model's range)"},
        {"a plantation spaced 31 ft", stand({{1, "N"}, {5, "0"}, {6, "31"}, {7, "20"}}), "ERROR... INPT06 (Input SPX outside the model's range)"},
        {"a plantation spaced 9.5 m", stand({{0, "Y"}, {1, "N"}, {5, "0"}, {6, "6"}, {7, "9.5"}}), "ERROR... INPT06 (Input SPY outside the model's range)"},
        {"a precommercial spacing of 1e5 ft", stand({{12, "2"}, {16, "1e5"}}), "ERROR... INPT06 (Input ISD outside the model's range)"},
    };
    std::string input;
    for (std::size_t i = 0; i < std::size(cases); ++i) input += Line(std::to_string(i), cases[i].fields);
    ASSERT_EQ(Run(input), 0) << errors_;
    const std::vector<std::string> lines = Lines(ReadFile(Output()));
    ASSERT_EQ(lines.size(), 2 * std::size(cases));
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(lines[2 * i], "        0.") << cases[i].what;
        const std::string& row = lines[2 * i + 1];
        EXPECT_EQ(row.substr(0, 10), std::string(10 - std::to_string(i).size(), ' ') + std::to_string(i)) << cases[i].what;
        EXPECT_EQ(row.find_first_not_of(" 0123456789.", 10), std::string::npos) << cases[i].what << ": " << row;
        EXPECT_EQ(row.find_first_not_of(" 0.", 21), std::string::npos) << cases[i].what << ": " << row;
        // The stand's error line, then its RECID.
        at = console_.find(std::string(" ") + cases[i].error + "\n" + std::string(34, ' ') + "\n " + std::to_string(i) + "\n", at);
        EXPECT_NE(at, std::string::npos) << cases[i].what << "\n" << console_;
    }

    // The edges of the range: a site index of 32 m, full stocking, thinnings of all but a
    // little, the widest spacings: figures without a sign or stars.
    std::string edges;
    edges += Line("0", stand({{0, "Y"}, {3, "0"}, {4, "32"}, {8, "120"}}));
    edges += Line("1", stand({{3, "0"}, {4, "105"}, {1, "N"}, {5, "680"}, {8, "120"}}));
    edges += Line("2", stand({{8, "100"}, {10, "40"}, {14, "99"}, {11, "60"}, {15, "99.9"}}));
    edges += Line("3", stand({{17, "0.5"}}));
    // The widest spacings: 49 stems per acre, 9.1 m, a precommercial thinning to 9.1 m.
    edges += Line("4", stand({{1, "N"}, {5, "49"}, {8, "120"}}));
    edges += Line("5", stand({{0, "Y"}, {1, "N"}, {5, "0"}, {6, "9.1"}, {7, "9.1"}, {8, "120"}}));
    edges += Line("6", stand({{0, "Y"}, {8, "0"}, {9, "50"}, {12, "5"}, {16, "9.1"}}));
    ASSERT_EQ(Run(edges), 0) << errors_;
    const std::string output = ReadFile(Output());
    EXPECT_EQ(output.find_first_of("-*"), std::string::npos) << output;
    EXPECT_EQ(console_.find("ERROR"), std::string::npos) << console_;
    EXPECT_GT(Lines(output).size(), 20u);
}

TEST_F(SwkvrTest, APlantationWithoutStemsIsReportedAndStillSimulated) {
    ASSERT_EQ(Run(Line("4", {"N", "N", "RS", "6", "0.0", "0", "8", "3", "60", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"})), 0);
    EXPECT_NE(console_.find(" ERROR... INPT05 (Input number of stems/spacing)\n" + std::string(34, ' ') + "\n 4\n"),
              std::string::npos) << console_;
    EXPECT_GT(Lines(ReadFile(Output())).size(), 2u);
}

TEST_F(SwkvrTest, OddTreatmentsAndStockingGiveNumbersNotNaN) {
    std::string input;
    // Treatment 2 without removal or spacing; a treatment 2 DBH; stocking 0; a negative removal
    // that leaves treatment 1 precommercial without a spacing.
    input += Line("1", {"N", "N", "WP", "7", "0.0", "1000", "0.0", "0.0", "100", "0.0", "25", "45", "0.0", "0.0", "30", "0.0", "0.0", "100"});
    input += Line("2", {"Y", "Y", "NS", "8", "0.0", "1", "0.0", "0.0", "0", "40", "30", "0.0", "0.0", "22", "30", "30", "0.0", "100"});
    input += Line("3", {"Y", "N", "BS", "6", "0.0", "2000", "0.0", "0.0", "80", "0.0", "20", "40", "0.0", "0.0", "30", "30", "0.0", "0"});
    input += Line("5", {"N", "Y", "RP", "6", "0.0", "1", "0.0", "0.0", "80", "0.0", "20", "0.0", "0.0", "0.0", "-5", "0.0", "0.0", "100"});
    ASSERT_EQ(Run(input), 0) << errors_;
    const std::string output = ReadFile(Output());
    EXPECT_EQ(output.find_first_of("*naNA"), std::string::npos) << output;
    EXPECT_EQ(Lines(output).size() > 8, true);
}

// Thinnings of stands the steps never make: the figures stay plain, without a sign or stars.
TEST_F(SwkvrTest, ThinningsOfOddStandsKeepPlainFigures) {
    struct Case {
        const char* what;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        // Barely above breast height, a tiny thinning at once and a second right after it: the
        // thinned mean height fell below 0.
        {"two thinnings of a stand at breast height",
         {"N", "Y", "WS", "14", "25", "0.01", "60", "1", "80", "30", "0.3", "5", "8", "0.0", "0.01", "1e-5", "10", "100"}},
        // A plantation without stems (its spacings too unequal), thinned commercially with a
        // precommercial spacing given too: its spacing became endless, and its DBH stars.
        {"a commercial thinning of a plantation without stems",
         {"N", "N", "BF", "0", "60", "0.0", "8", "20", "0", "30", "45", "80", "0", "1", "45", "1e-45", "1", "20"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(Line("1", c.fields)), 0) << errors_;
        const std::vector<std::string> lines = Lines(ReadFile(Output()));
        EXPECT_GT(lines.size(), 8u) << c.what;
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find_first_not_of(" 0123456789."), std::string::npos) << c.what << "\n" << line;
        }
    }
}

TEST_F(SwkvrTest, ValuesFarOutsideKvrsRangesStillGiveOneTableEachAndNoNaN) {
    // Hand-edited files may hold anything that reads as a number: zero, negative, huge and tiny
    // values in every field, unknown species and classes. Each line still gets its table, the
    // run ends normally and quickly, and a value that does not fit is stars, never "nan".
    const char* values[] = {"0", "0.0", "-1", "1", "-5", "5", "1e6", "-1e6", "1e30", "-1e30", "1e-30",
                            "3.5", "-3.7", "17", "125", "200", "-200", "0.5", "2", "99", "-0.0", "45"};
    const char* species[] = {"WP", "RP", "BS", "RS", "WS", "NS", "BF", "EH", "XX"};
    const char* classes[] = {"0", "1", "5", "13", "14", "16", "-3", "100", "-2147483648", "2147483647"};
    unsigned state = 12345;
    auto next = [&](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    const int stands = 600;
    std::string input;
    for (int i = 0; i < stands; ++i) {
        std::vector<std::string> fields = {next(2) ? "Y" : "N", next(2) ? "Y" : "N", species[next(9)], classes[next(10)]};
        for (int f = 0; f < 14; ++f) fields.push_back(values[next(sizeof values / sizeof *values)]);
        input += Line(std::to_string(i), fields);
    }
    ASSERT_EQ(Run(input), 0) << errors_;
    int tables = 0;
    for (const std::string& line : Lines(ReadFile(Output()))) {
        ASSERT_TRUE(line.size() == 10 || line.size() == 287) << line;
        if (line.size() == 10) ++tables;
        // Every value outside the model's range is refused: no negative figure, no overflow.
        EXPECT_EQ(line.find_first_not_of(" 0123456789."), std::string::npos) << line;
    }
    EXPECT_EQ(tables, stands);
}

// The values of a row after its RECID, SAGE to CSMAI.
std::vector<double> RowValues(const std::string& row) {
    std::vector<double> values;
    const char* at = row.c_str() + std::min<std::size_t>(10, row.size());
    for (;;) {
        char* end = nullptr;
        const double v = std::strtod(at, &end);
        if (end == at) break;
        values.push_back(v);
        at = end;
    }
    return values;
}

// Column indexes of RowValues.
enum Column : std::size_t { kSage = 0, kTdbh = 1, kSdbh = 3, kTh = 10, kSh = 12, kTvol = 13, kMvol = 14, kSvol = 15,
                            kCtvol = 19, kCmvol = 20, kCsvol = 21 };

// Whatever each field of a record holds (tiny, denormal, huge), in every species of both models,
// both unit systems and both kinds of regeneration, untreated and thinned, each model either
// refuses the record or writes plain figures: no stars, no NaN or infinity, no sign, no tree
// taller or thicker than any tree grows, and cumulative volumes never below the standing ones.
TEST_F(SwkvrTest, EveryRecordGivesPlainFiguresOrIsRefused) {
    const char* values[] = {"1e-45", "1e-38", "1e-5", "0.3", "1e4", "1e10", "3e38"};
    struct Model {
        const char* program;
        std::vector<const char*> species;
        const char* siteMetres;
        const char* siteFeet;
    };
    const Model models[] = {
        {"SWKVR", {"WP", "RP", "BS", "RS", "WS", "NS", "BF", "EH"}, "18", "60"},
        {"HWKVR", {"RO", "RM", "SM", "YB", "WB", "AB", "LA", "TA", "WA"}, "15", "50"},
    };
    for (const Model& model : models) {
        std::string input;
        std::vector<std::string> records;
        for (const char* species : model.species) {
            for (const bool metric : {true, false}) {
                for (const bool natural : {true, false}) {
                    for (int treatment = 0; treatment < 3; ++treatment) {
                        std::vector<std::string> base = {metric ? "Y" : "N", natural ? "Y" : "N", species, "0",
                                                         metric ? model.siteMetres : model.siteFeet,
                                                         natural ? "1" : "2000", "0.0", "0.0", "80", "0.0", "0.0",
                                                         "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
                        if (treatment == 1) base[10] = "30", base[11] = "50", base[14] = "30", base[15] = "25";
                        if (treatment == 2) {
                            base[8] = "0", base[9] = metric ? "25" : "10", base[12] = metric ? "5" : "2";
                            base[16] = metric ? "2.4" : "8";
                        }
                        for (std::size_t field = 4; field < base.size(); ++field) {
                            for (const char* value : values) {
                                std::vector<std::string> fields = base;
                                fields[field] = value;
                                records.push_back(std::string(model.program) + " " + Line("", fields));
                                input += Line(std::to_string(records.size() - 1), fields);
                            }
                        }
                    }
                }
            }
        }
        WriteFile(Input(), input);
        ASSERT_EQ(RunProgram(model.program), 0) << model.program;
        std::size_t tables = 0;
        std::string record;
        bool metric = false;
        int faults = 0;
        for (const std::string& line : Lines(ReadFile(Output()))) {
            ASSERT_LT(faults, 20) << "and more";
            if (line.empty()) continue;
            if (line.find_first_not_of(" 0123456789.") != std::string::npos) {
                ADD_FAILURE() << "not a plain figure in the table of " << record << line;
                ++faults;
                continue;
            }
            if (line.size() == 10) {
                ASSERT_LT(tables, records.size());
                record = records[tables++];
                metric = record.find("\tY\t") == record.find('\t');
                EXPECT_LE(std::stod(line), 100.0) << "years to breast height of " << record;
                continue;
            }
            const std::vector<double> row = RowValues(line);
            ASSERT_EQ(row.size(), kYieldRowValueCount) << line;
            const double tallest = metric ? 76 : 250;  // m, ft
            const double thickest = metric ? 150 : 60;  // cm, in
            const bool plausible = row[kSage] <= 245 && row[kTh] <= tallest && row[kSh] <= tallest &&
                                   row[kTdbh] <= thickest && row[kSdbh] <= thickest &&
                                   row[kCtvol] >= row[kTvol] && row[kCmvol] >= row[kMvol] && row[kCsvol] >= row[kSvol];
            if (!plausible) {
                ADD_FAILURE() << "impossible figures in the table of " << record << line;
                ++faults;
            }
        }
        EXPECT_EQ(tables, records.size()) << model.program;
    }
}

// Red pine, natural, class 6, to a DBH of 10 in, 30 % of the basal area taken at 5 in: the
// thinned stand's sawlog volume (the larger trees left) is above the volume before it. Nothing
// of the sawlogs was removed, so the cumulative sawlog volume follows the standing one from
// there on instead of falling below it; the total and merchantable removals are unchanged.
TEST_F(SwkvrTest, AThinningThatRaisesAPartsVolumeRemovesNoneOfIt) {
    struct Case {
        const char* units;
        std::vector<std::string> fields;
        double sawlogsBefore, sawlogsAfter;  // the standing sawlog volume across the thinning
    };
    const Case cases[] = {
        {"imperial", {"N", "Y", "RP", "6", "0.0", "1", "0.0", "0.0", "0", "10", "0.0", "0.0", "5", "0.0", "30", "0.0", "0.0", "100"}, 8811, 8941},
        {"metric", {"Y", "Y", "RP", "6", "0.0", "1", "0.0", "0.0", "0", "25.4", "0.0", "0.0", "12.7", "0.0", "30", "0.0", "0.0", "100"}, 119, 119},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(Line("0", c.fields)), 0) << errors_;
        std::vector<std::vector<double>> rows;
        for (const std::string& line : Lines(ReadFile(Output()))) {
            if (line.size() > 10) rows.push_back(RowValues(line));
        }
        std::size_t thinned = 0;
        for (std::size_t k = 1; k < rows.size(); ++k) {
            if (rows[k][kSage] == rows[k - 1][kSage]) thinned = k;
        }
        ASSERT_GT(thinned, 0u) << c.units;
        const std::vector<double>& before = rows[thinned - 1];
        const std::vector<double>& after = rows[thinned];
        EXPECT_EQ(before[kSvol], c.sawlogsBefore) << c.units;
        EXPECT_EQ(after[kSvol], c.sawlogsAfter) << c.units;
        EXPECT_EQ(after[kCsvol], after[kSvol]) << c.units;
        // The total and merchantable volumes fell: their removals keep the cumulative volumes.
        EXPECT_LT(after[kTvol], before[kTvol]) << c.units;
        EXPECT_EQ(after[kCtvol], before[kCtvol]) << c.units;
        EXPECT_EQ(after[kCmvol], before[kCmvol]) << c.units;
        for (const std::vector<double>& row : rows) {
            EXPECT_GE(row[kCsvol], row[kSvol]) << c.units << " at " << row[kSage];
            EXPECT_GE(row[kCmvol], row[kMvol]) << c.units << " at " << row[kSage];
            EXPECT_GE(row[kCtvol], row[kTvol]) << c.units << " at " << row[kSage];
        }
        EXPECT_EQ(rows.back()[kCsvol], rows.back()[kSvol]) << c.units;
    }
}

TEST_F(SwkvrTest, FatalErrorsEndWithAStatusAndADiagnostic) {
    const std::string good = Line("1", {"N", "Y", "WS", "5", "0.0", "1", "0.0", "0.0", "60", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"});
    WriteFile(Output(), std::string(100000, 'x'));
    EXPECT_NE(Run(good + "2\tN\tY\tWS\t5.5\t0\r\n" + good), 0);
    EXPECT_NE(errors_.find(Input().string()), std::string::npos) << errors_;
    EXPECT_NE(errors_.find("record 2"), std::string::npos) << errors_;
    const std::vector<std::string> lines = Lines(ReadFile(Output()));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "        5.");
    EXPECT_EQ(lines.back().substr(0, 10), "         1");

    fs::remove(folder_ / kPathsFileName);
    WriteFile(Output(), "kept\r\n");
    EXPECT_NE(Run(good), 0);
    EXPECT_NE(errors_.find("_PATHINF.TMP"), std::string::npos);
    EXPECT_EQ(ReadFile(Output()), "kept\r\n");
}

TEST_F(SwkvrTest, RunsWithoutCompleteRecordsEndNormally) {
    WriteFile(Output(), "kept\r\n");
    EXPECT_EQ(Run(""), 0);
    EXPECT_EQ(ReadFile(Output()), "kept\r\n");
    fs::remove(Input());
    EXPECT_EQ(RunModel(), 0);
    EXPECT_EQ(ReadFile(Output()), "kept\r\n");
    EXPECT_NE(console_.find(" Program is complete.\n"), std::string::npos);
}

TEST_F(SwkvrTest, ThreeLinesGiveThreeTablesInOrder) {
    std::string input;
    for (const char* recid : {"7", "3", "5"}) {
        input += Line(recid, {"N", "N", "BF", "8", "0.0", "680", "0.0", "0.0", "40", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"});
    }
    ASSERT_EQ(Run(input), 0);
    EXPECT_NE(console_.find(" 7\n" + std::string(34, ' ') + "\n 3\n" + std::string(34, ' ') + "\n 5\n"), std::string::npos);
    std::string recids;
    for (const std::string& line : Lines(ReadFile(Output()))) {
        if (line.size() == 10) recids += line.substr(9, 1) == "." ? "|" : "?";
        else recids += line.substr(9, 1);
    }
    EXPECT_EQ(recids.substr(0, 3), "|77");
    EXPECT_NE(recids.find("7|33"), std::string::npos);
    EXPECT_NE(recids.find("3|55"), std::string::npos);
}

}  // namespace
}  // namespace kvr
