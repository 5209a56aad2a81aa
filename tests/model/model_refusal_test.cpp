// What both model programs refuse, and how they say it: the same values, the same console
// line before the stand's RECID, the same table of a stand that was not simulated.

#include "exchange_files.h"
#include "model_program.h"
#include "model_range.h"
#include "plot_record.h"
#include "program_folder_fixture.h"
#include "run_definition.h"
#include "species_sites.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

struct Program {
    const char* name;
    const char* species;
    const char* landCapClass;
};
constexpr Program kPrograms[] = {{"SWKVR", "WS", "5"}, {"HWKVR", "SM", "3"}};

class ModelRefusalTest : public ProgramFolderTest {
protected:
    // Runs `program` on `input`; returns its exit status.
    int Run(const char* program, const std::string& input) {
        WriteFile(folder_ / kPathsFileName,
                  PathsFileText((folder_ / "_INPUT.TMP").string(), (folder_ / "_OUTPUT.TMP").string()));
        WriteFile(folder_ / "_INPUT.TMP", input);
        const int status = RunProgram(program);
        console_ = Lines(ReadFile(folder_ / "console.txt"));
        errors_ = ReadFile(folder_ / "errors.txt");
        output_ = Lines(ReadFile(folder_ / "_OUTPUT.TMP"));
        return status;
    }

    // The "ERROR..." lines the console shows for the stand of `recid` (before its RECID line).
    std::vector<std::string> ErrorLinesOf(const std::string& recid) const {
        std::vector<std::string> errors;
        for (const std::string& line : console_) {
            if (line == " " + recid) return errors;
            if (line.starts_with(" ERROR...")) errors.push_back(line.substr(1));
            if (line.find_first_not_of(" ") != std::string::npos && !line.starts_with(" ERROR...") &&
                line.find_first_not_of(" -0123456789") == std::string::npos) {
                errors.clear();  // another stand's RECID
            }
        }
        return {"no RECID line " + recid};
    }

    std::vector<std::string> console_;
    std::string errors_;
    std::vector<std::string> output_;
};

// A natural stand of the program's species on its class, rotation age 60, with changes.
PlotRecord Stand(const Program& program, const std::vector<std::pair<PlotField, std::string>>& changes) {
    PlotRecord r;
    const std::string values[] = {"N", "Y", program.species, program.landCapClass, "0.0", "1", "0.0", "0.0", "60",
                                  "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "0.0", "100"};
    for (std::size_t i = 0; i < kPlotFieldCount; ++i) r.fields[i] = values[i];
    for (const auto& [field, value] : changes) r[field] = value;
    return r;
}

// Both programs refuse each value outside the ranges with the one console line that names it,
// the first in record order, and the table of a stand not simulated: years to breast height 0
// and one row with nothing but its age. A removal of the whole basal area is refused: it
// left a stand without stems whose DBH went on growing and whose merchantable and sawlog
// volumes stood still to the end.
TEST_F(ModelRefusalTest, BothModelsRefuseTheSameValuesWithTheSameLine) {
    using F = PlotField;
    struct Case {
        const char* what;
        std::vector<std::pair<PlotField, std::string>> changes;
        PlotField named;
    };
    const Case cases[] = {
        {"a first thinning of the whole basal area", {{F::T1Age, "40"}, {F::T1IBA, "100"}}, F::T1IBA},
        {"a second thinning of the whole basal area",
         {{F::T1Age, "40"}, {F::T1IBA, "30"}, {F::T2Age, "50"}, {F::T2IBA, "100"}}, F::T2IBA},
        {"a precommercial spacing of 12 m", {{F::MET, "Y"}, {F::T1Age, "30"}, {F::ISD, "12"}}, F::ISD},
        {"a precommercial spacing of 31 ft", {{F::T1Age, "30"}, {F::ISD, "31"}}, F::ISD},
        {"a plantation spaced 40 ft at stocking 0",
         {{F::NAT, "N"}, {F::FREQ, "0"}, {F::SPX, "40"}, {F::SPY, "30"}, {F::STK, "0"}}, F::SPX},
        {"a plantation of 10 stems per acre and a rotation of 300 years",
         {{F::NAT, "N"}, {F::FREQ, "10"}, {F::RAGE, "300"}}, F::FREQ},
        {"a negative treatment-2 DBH and a removal of 150 %", {{F::T2DBH, "-1"}, {F::T1IBA, "150"}}, F::T2DBH},
        {"a rotation age of 246 years", {{F::RAGE, "246"}}, F::RAGE},
        {"a stocking of 100.5 %", {{F::STK, "100.5"}}, F::STK},
    };
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        std::string input;
        for (std::size_t i = 0; i < std::size(cases); ++i)
            input += ModelInputLine(std::to_string(i), Stand(program, cases[i].changes));
        ASSERT_EQ(Run(program.name, input), kExitComplete) << errors_;
        ASSERT_EQ(output_.size(), 2 * std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            const std::string expected = RefusalConsoleLine({RefusalKind::Value, c.named});
            EXPECT_EQ(ErrorLinesOf(std::to_string(i)), std::vector<std::string>{expected}) << c.what;
            EXPECT_EQ(output_[2 * i], "        0.") << c.what;
            const std::string& row = output_[2 * i + 1];
            EXPECT_EQ(row.substr(0, 10), std::string(10 - std::to_string(i).size(), ' ') + std::to_string(i)) << c.what;
            EXPECT_EQ(row.find_first_not_of(" 0.", 21), std::string::npos) << c.what << ": " << row;
        }
    }
}

// Just inside the ranges both programs simulate: a thinning of all but a little of the basal
// area leaves a stand that still has stems, and no volume without them.
TEST_F(ModelRefusalTest, BothModelsSimulateTheEdgesOfTheRanges) {
    using F = PlotField;
    const std::vector<std::pair<PlotField, std::string>> edges[] = {
        {{F::RAGE, "120"}, {F::T1Age, "50"}, {F::T1IBA, "99.9"}},
        {{F::MET, "Y"}, {F::RAGE, "120"}, {F::T1Age, "30"}, {F::ISD, "9.1"}},
        {{F::RAGE, "245"}},
    };
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        std::string input;
        for (std::size_t i = 0; i < std::size(edges); ++i) input += ModelInputLine(std::to_string(i), Stand(program, edges[i]));
        ASSERT_EQ(Run(program.name, input), kExitComplete) << errors_;
        for (const std::string& line : console_) EXPECT_FALSE(line.starts_with(" ERROR")) << line;
        // No row shows a volume (TVOL, MVOL, SVOL) without stems (TF).
        for (const std::string& line : output_) {
            if (line.size() < 30) continue;
            std::istringstream values(line);
            std::vector<double> v;
            for (double x; values >> x;) v.push_back(x);
            ASSERT_EQ(v.size(), 26u) << line;
            if (v[1 + kTf] == 0) {
                for (std::size_t c : {kTvol, kMvol, kSvol, kTdbh}) EXPECT_EQ(v[1 + c], 0) << line;
            }
        }
    }
}

// The site of every stand the steps accept lies inside the models' site curves: each
// species' lowest and highest site index in both units, and each class of its list, simulated
// without a refusal at the steps' shortest and longest rotation.
TEST_F(ModelRefusalTest, BothModelsSimulateEverySiteTheStepsAccept) {
    for (const ModelKind model : {ModelKind::Softwood, ModelKind::Hardwood}) {
        const Program& program = kPrograms[model == ModelKind::Softwood ? 0 : 1];
        SCOPED_TRACE(program.name);
        std::string input;
        int stands = 0;
        for (const SpeciesEntry& species : SpeciesOf(model)) {
            const SpeciesSite& site = SiteOfCaption(model == ModelKind::Softwood, species.name);
            for (const bool metric : {false, true}) {
                const SiteIndexRange& range = metric ? site.metres : site.feet;
                std::vector<std::pair<std::string, std::string>> sites;  // LC, SIB
                for (const double index : {range.low, range.high})
                    sites.push_back({"0", std::to_string(index)});
                for (int c = 1; c <= site.landCapClasses; ++c) sites.push_back({std::to_string(c), "0.0"});
                for (const auto& [lc, sib] : sites) {
                    for (const char* rotation : {"20", "120"}) {
                        input += ModelInputLine(std::to_string(stands++),
                                                Stand(program, {{PlotField::MET, metric ? "Y" : "N"},
                                                                {PlotField::SPEC, std::string(species.code)},
                                                                {PlotField::LC, lc},
                                                                {PlotField::SIB, sib},
                                                                {PlotField::RAGE, rotation}}));
                    }
                }
            }
        }
        ASSERT_EQ(Run(program.name, input), kExitComplete) << errors_;
        for (const std::string& line : console_) EXPECT_FALSE(line.starts_with(" ERROR")) << line;
        EXPECT_GT(stands, 100);
        const auto tables = std::count_if(output_.begin(), output_.end(),
                                          [](const std::string& line) { return line.size() == 10; });
        EXPECT_EQ(tables, stands);
    }
}

// A record identifier that the 10 characters of a table's RECID cannot hold would be written as
// stars, and KVR could not read the table: the run ends at it with a diagnostic naming the
// record and its field, after the tables before it. The longest that fits is written whole.
TEST_F(ModelRefusalTest, ARecidTooWideForItsFieldEndsTheRunWithADiagnostic) {
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const PlotRecord stand = Stand(program, {});
        ASSERT_EQ(Run(program.name, ModelInputLine("-999999999", stand) + ModelInputLine("-1000000000", stand) +
                                        ModelInputLine("7", stand)),
                  kExitBadRecord);
        EXPECT_NE(errors_.find("record 2, field RECID: \"-1000000000\""), std::string::npos) << errors_;
        ASSERT_GT(output_.size(), 2u);
        for (std::size_t i = 1; i < output_.size(); ++i) EXPECT_EQ(output_[i].substr(0, 10), "-999999999") << i;
    }
}

}  // namespace
}  // namespace kvr
