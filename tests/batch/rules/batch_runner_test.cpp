// The batch runner's own logic against a recording host: numbering, the model input files,
// the order of the reports' tables, the progress bars, and every way a run ends early.
#include "batch_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <sstream>

#include "batch_sequences.h"
#include "exchange_files.h"
#include "report_lines.h"
#include "yield_output_fixture.h"

namespace kvr {
namespace {

using test::RedOak;
using test::Sequence;
using test::SprucePlantation;
using test::ThinnedRedSpruce;
using test::ThinnedSugarMaple;

// A model that writes one table per input line: YTBH 8 for softwood and 5 for hardwood, a
// first row of age 0, rows of age 5 to 80, and a closing row of age 0. The step-7 check reads
// them as any stand's: a spacing is possible at 5 and 10 in metric units (heights 3 and 5.5),
// at 15 in imperial units (a height of 25 and a merchantable DBH of 5), a commercial thinning
// from 45 on in either (merchantable DBHs of 16 and more, heights above 30).
std::string EchoModelOutput(std::string_view input, std::string_view model) {
    // Each input line becomes one table, its RECID taken from the line's leading digits.
    std::string output;
    std::istringstream lines{std::string(input)};
    for (std::string line; std::getline(lines, line);) {
        // std::stoi stops at the first tab, so "2\tY\t..." gives 2; a line without leading digits
        // would throw.
        const int recid = std::stoi(line);
        // The YTBH value tells the two models' tables apart: 8 for the softwood model name, 5 for
        // any other.
        AppendYtbhLine(output, model == kSoftwoodModelName ? 8 : 5);
        for (const test::StandRow& row :
             {test::StandRow{0, 1, 0, 1200, 2}, test::StandRow{5, 2.5, 0, 1100, 3}, test::StandRow{10, 6, 10.26, 987, 5.5},
              test::StandRow{15, 5, 5, 950, 25}, test::StandRow{45, 20, 16, 700, 35}, test::StandRow{65, 26, 20, 500, 40},
              test::StandRow{80, 30, 24, 400, 45}, test::StandRow{}}) {
            // The last StandRow is default-constructed, which gives the closing row of age 0 that
            // the runner must drop.
            output += test::YieldRowLine(row, recid) + "\r\n";
        }
    }
    return output;
}

// Stands in for the program around the runner: it logs each call in order in calls, keeps written
// input files by name, fakes each model with EchoModelOutput, and has switches for a failing
// model, changed output, an unwritable report and a failing save.
class RecordingHost : public BatchRunHost {
public:
    // Always succeeds; a second write under the same name replaces the first.
    bool WriteInputFile(std::string_view name, std::string_view bytes, std::string*) override {
        calls.push_back("write " + std::string(name));
        files[std::string(name)] = std::string(bytes);
        return true;
    }
    BatchModelOutcome RunModel(std::string_view model, std::string_view inputName,
                               std::string_view outputName, std::string_view input) override {
        calls.push_back("run " + std::string(model));
        // The model must receive exactly what was written under its input name, so the runner has
        // to write both files before it runs a model.
        EXPECT_EQ(files[std::string(inputName)], input);
        EXPECT_EQ(outputName, model == kSoftwoodModelName ? kSoftOutputName : kHardOutputName);
        // The bars as they stand when the model starts, so a test can see what the runner set
        // before the run.
        barsDuringRun[std::string(model)] = bars;
        // A failing model returns no output, only its message.
        if (model == failingModel) return {false, "", "The model " + std::string(model) + " failed."};
        BatchModelOutcome outcome{true, EchoModelOutput(input, model), ""};
        // Lets a test cut or replace the echoed output before the runner reads it.
        if (changeOutput) changeOutput(outcome.output, model);
        return outcome;
    }
    bool CanWriteReport(const std::string& path, std::string*) override {
        calls.push_back("probe " + path);
        return reportWritable;
    }
    bool SaveReport(const std::string& path, std::string_view bytes, std::string*) override {
        calls.push_back("save " + path);
        // The report is kept only on a successful save, so an empty report means nothing was
        // saved.
        if (!reportWritable || !saveWorks) return false;
        report = std::string(bytes);
        return true;
    }
    // at() throws for a bar index beyond 2 instead of reading past the array.
    int BarValue(BatchBar bar) const override { return bars.at(static_cast<std::size_t>(bar)); }
    void SetBar(BatchBar bar, int value) override {
        bars.at(static_cast<std::size_t>(bar)) = value;
        // Each change is logged as "bar:value", the bar by its enum's integer.
        barLog.push_back(std::to_string(static_cast<int>(bar)) + ":" + std::to_string(value));
    }
    // The call is logged so tests can see when the runner reads the option; that is why calls is
    // mutable.
    bool Gridlines() const override {
        calls.push_back("gridlines");
        return true;
    }

    bool ModelRan() const {
        for (const std::string& call : calls) if (call.starts_with("run ")) return true;
        return false;
    }

    std::map<std::string, std::string> files;
    // Mutable because the const Gridlines override appends to it.
    mutable std::vector<std::string> calls;
    std::array<int, 3> bars{};  // softwood, hardwood, total
    std::vector<std::string> barLog;
    // Keyed by model name; a second run of the same model would overwrite its entry.
    std::map<std::string, std::array<int, 3>> barsDuringRun;
    // Left empty, it matches neither model name, so no model fails.
    std::string failingModel;
    std::function<void(std::string&, std::string_view model)> changeOutput;
    bool reportWritable = true;
    bool saveWorks = true;
    std::string report;
};

// Every test writes a text report to the same path with the softwood table loaded and a fixed
// stamp; advanced mode is left at its default unless a test sets it.
BatchRunRequest Request(std::vector<std::string> sequences, bool html = false) {
    BatchRunRequest request;
    request.sequences = std::move(sequences);
    request.reportPath = "/reports/batch.txt";
    request.html = html;
    request.loadedSpeciesTable = ModelKind::Softwood;
    request.stamp = {"1.0.0", "March 05, 2026"};
    return request;
}

// Splits on '\n' and drops a trailing '\r', so CRLF lines compare without it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

TEST(RunBatch, NumbersThePlotsWithoutALabelAfterTheLargestLabel) {
    struct Case {
        const char* what;
        std::vector<std::string> labels;
        std::vector<std::string> plotNums;
    };
    // A label's leading number counts: "3.9" gives 3 and the next free number 4, "  21x" gives 21;
    // "A" and a blank label count as no label; unlabelled plots take numbers after the largest
    // label in the whole list, wherever it stands, in list order, so 70000 late in the list still
    // makes the first blank 70001.
    const Case cases[] = {
        {"labels 12 and A, then empty and blank", {"12", "A", "", " "}, {"12", "A", "13", "14"}},
        {"the whole part of the largest label", {"3.9", "-5", ""}, {"3.9", "-5", "4"}},
        {"no numeric label", {"", "B", "", ""}, {"1", "B", "2", "3"}},
        {"in list order, wherever the labels stand", {"", "7", ""}, {"8", "7", "9"}},
        {"numbers beyond 16 bits", {"40000", "", "70000", ""}, {"40000", "70001", "70000", "70002"}},
        {"blanks before a number and text after it", {"  21x", ""}, {"  21x", "22"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sequences;
        for (const std::string& label : c.labels) sequences.push_back(ThinnedRedSpruce(label));
        RecordingHost host;
        const BatchRunResult result = RunBatch(Request(sequences), host);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << c.what << ": " << result.message;
        EXPECT_EQ(result.plotNums, c.plotNums) << c.what;
        // The report's head names each plot the same way, and so does each table.
        const std::vector<std::string> lines = Lines(host.report);
        for (std::size_t i = 0; i < c.plotNums.size(); ++i) {
            EXPECT_TRUE(lines.at(1 + i).starts_with("# Plot # " + c.plotNums[i] + "\tS\tY\t")) << c.what;
            // Every stand here is a softwood one, so each table heading carries YTBH 8.
            EXPECT_NE(host.report.find("PLOT#: " + c.plotNums[i] + "\tYTBH: 8.\r\n"), std::string::npos)
                << c.what;
        }
    }
}

// Softwood, hardwood and a lower-case softwood sequence in one list.
TEST(RunBatch, RunsEachModelOnItsStandsAndReportsTheHardwoodTablesFirst) {
    RecordingHost host;
    const std::vector<std::string> sequences = {ThinnedRedSpruce("12"), RedOak("A"),
                                                Sequence("", "s", "Y|N|RS|6|0.0|3878|1.25|2.063|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
                                                ThinnedSugarMaple(" ")};
    // A lower-case wood type runs in advanced mode only, where the steps check nothing.
    BatchRunRequest request = Request(sequences);
    // Without advanced mode the "s" wood type would be refused as an input error.
    request.advancedMode = true;
    const BatchRunResult result = RunBatch(request, host);
    ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
    // Wood types are kept as written, lower case included.
    EXPECT_EQ(result.woodTypes, (std::vector<std::string>{"S", "H", "s", "H"}));

    // RECID is the list position; the record follows as stored, its final TAB kept.
    EXPECT_EQ(host.files["_SOFT.TMP"], "0" + sequences[0].substr(4) + "\r\n" + "2" + sequences[2].substr(2) + "\r\n");
    EXPECT_EQ(host.files["_HARD.TMP"], "1" + sequences[1].substr(3) + "\r\n" + "3" + sequences[3].substr(3) + "\r\n");
    // The report is probed before anything is written, both input files are written before either
    // model runs, the softwood model runs first, and the save comes last.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"probe /reports/batch.txt", "write _SOFT.TMP",
                                                    "write _HARD.TMP", "run SWKVR", "run HWKVR",
                                                    "save /reports/batch.txt"}));

    // Hardwood plots first, each model's in the order of its output; rows of age 0 are
    // dropped, the heading of a table that starts with one is not.
    std::vector<std::string> headings;
    const std::vector<std::string> lines = Lines(host.report);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("PLOT#: ")) continue;
        headings.push_back(lines[i]);
        EXPECT_EQ(lines[i - 1], "");
        EXPECT_EQ(lines[i + 1], TextColumnNameLine(true));
        // Columns 0 to 8 hold the label right-aligned in 8 and a tab, so the age sits at 9; the
        // age-0 first row is gone, so the first row shown is age 5.
        EXPECT_EQ(lines[i + 2].substr(9, 4), "   5");  // SAGE of the first row kept
        EXPECT_EQ(lines[i + 3].substr(9, 4), "  10");
    }
    // Labels 12 and A stand; the two unlabelled plots at positions 2 and 3 become 13 and 14, so
    // the hardwood tables are A and 14, the softwood ones 12 and 13.
    EXPECT_EQ(headings, (std::vector<std::string>{"PLOT#: A\tYTBH: 5.", "PLOT#: 14\tYTBH: 5.",
                                                  "PLOT#: 12\tYTBH: 8.", "PLOT#: 13\tYTBH: 8."}));
    // One head line, four plot lines, and four tables of nine lines each: the blank line, the
    // heading, the column names and the six rows of ages 5 to 80.
    EXPECT_EQ(lines.size(), 1 + 4 + 4 * 9u);
    EXPECT_EQ(lines[0], BatchTextHeadLine());
    // The report ends with the last row of plot 13, the last softwood table.
    EXPECT_EQ(lines.back().substr(0, 9), "      13\t");  // the label right-aligned in 8

    // The bars: half and full of each model's bar, the total their sum, full at the end.
    EXPECT_EQ(host.barLog, (std::vector<std::string>{"0:25", "2:25", "0:50", "2:50", "1:25", "2:75",
                                                     "1:50", "2:100", "2:100"}));
    // The hardwood bar reads 25 while its model runs, so each model's first mark is set before it
    // runs and its second after.
    EXPECT_EQ(host.barsDuringRun["HWKVR"], (std::array<int, 3>{50, 25, 75}));
}

TEST(RunBatch, AnHtmlReportReadsTheGridlinesOptionAfterTheModelsRan) {
    RecordingHost host;
    BatchRunRequest request = Request({ThinnedRedSpruce("12"), RedOak("")}, /*html=*/true);
    // Loaded with the hardwood table, the run must still report the softwood table as the last one
    // used.
    request.loadedSpeciesTable = ModelKind::Hardwood;
    const BatchRunResult result = RunBatch(request, host);
    ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
    // Calls 0 to 4 are the probe, the two writes and the two runs, so the gridlines option is read
    // only once both models are done.
    EXPECT_EQ(host.calls[4], "run HWKVR");
    EXPECT_EQ(host.calls[5], "gridlines");
    EXPECT_EQ(result.speciesTable, ModelKind::Softwood);  // the last table's

    const std::string& html = host.report;
    EXPECT_TRUE(html.starts_with(BatchGetHTMLHeader(true) + "\r\n"));
    // The unlabelled red oak plot is numbered 13, after the label 12.
    const std::size_t oak = html.find("Plot number: [13]");
    const std::size_t spruce = html.find("Plot number: [12]");
    ASSERT_NE(oak, std::string::npos);
    ASSERT_NE(spruce, std::string::npos);
    // The hardwood table comes before the softwood one in HTML as in text.
    EXPECT_LT(oak, spruce);
    EXPECT_NE(html.find("Species: Red Oak</TD>"), std::string::npos);
    // Each output file ends with a table end; the document with its own.
    EXPECT_TRUE(html.ends_with("</TABLE><br>\r\n\r\n</BODY>\r\n</HTML>\r\n\r\n"));
    // The first table end is followed by a blank line and the next table, so the first output
    // file's end does not close the document.
    EXPECT_EQ(html.find("</TABLE><br>\r\n\r\n<TABLE"), html.find("</TABLE><br>"));
    EXPECT_EQ(html.find("<TD class=\"data\">0</TD>"), std::string::npos) << "no row of age 0";
    EXPECT_NE(html.find("<TD class=\"data\">987</TD>"), std::string::npos) << "TF made whole";
}

TEST(RunBatch, ListsOfOneWoodTypeRunOnlyTheirModel) {
    for (const bool softwood : {true, false}) {
        RecordingHost host;
        // The bar that does not run keeps 7, showing that the runner only ever sets the bars of
        // the model that ran and the total.
        host.bars = {7, 7, 14};  // left from an earlier run: the runner never resets a bar
        const std::string sequence = softwood ? ThinnedRedSpruce("1") : RedOak("1");
        const BatchRunResult result = RunBatch(Request({sequence, sequence}), host);
        ASSERT_EQ(result.end, BatchRunEnd::Completed) << result.message;
        const std::string ran = softwood ? "run SWKVR" : "run HWKVR";
        EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), ran), 1);
        EXPECT_EQ(std::count_if(host.calls.begin(), host.calls.end(),
                                [](const std::string& call) { return call.starts_with("run "); }),
                  1);
        // The unused input file is still written, empty, so a stale file from an earlier run is
        // not left behind.
        EXPECT_EQ(host.files[softwood ? "_HARD.TMP" : "_SOFT.TMP"], "") << "emptied all the same";
        EXPECT_EQ(host.bars, softwood ? (std::array<int, 3>{50, 7, 100}) : (std::array<int, 3>{7, 50, 100}));
        // During the one run the total is the running model's 25 plus the idle bar's leftover 7,
        // so the total is computed from the bars, not counted on its own.
        EXPECT_EQ(host.barsDuringRun.begin()->second[2], 25 + 7);
    }
}

TEST(RunBatch, AnEmptyListGivesTheFramingAlone) {
    RecordingHost text;
    ASSERT_EQ(RunBatch(Request({}), text).end, BatchRunEnd::Completed);
    // A list of no stands still writes the head line and nothing else.
    EXPECT_EQ(text.report, BatchTextHeadLine() + "\r\n");
    RecordingHost html;
    ASSERT_EQ(RunBatch(Request({}, /*html=*/true), html).end, BatchRunEnd::Completed);
    // The HTML report has its header and document end with no table between them.
    EXPECT_EQ(html.report, BatchGetHTMLHeader(true) + "\r\n" + std::string(kHtmlDocumentEnd) + "\r\n");
    EXPECT_FALSE(text.ModelRan() || html.ModelRan());
}

TEST(RunBatch, ASequenceThatCannotRunIsNamedBeforeAnythingIsWritten) {
    const std::string good = ThinnedRedSpruce("1");
    std::string noSpecies = ThinnedRedSpruce("P7");
    // Replaces the species code with nothing, keeping both tabs so the field count stays 20.
    noSpecies.replace(noSpecies.find("\tRS\t"), 4, "\t\t");
    std::string blankSite = RedOak("");
    // A site index of one blank counts as empty, like no text at all.
    blankSite.replace(blankSite.find("\t60\t"), 4, "\t \t");
    struct Case {
        const char* what;
        std::string sequence;
        const char* message;
    };
    // Cutting before the last field leaves 19 of 20; an empty line still counts as one field; the
    // message counts positions from 1 and says "no plot label" when the label is empty.
    const Case cases[] = {
        {"a short line", good.substr(0, good.find("\t80\t")),
         "Sequence 2 (plot 1) cannot be run: it has 19 of its 20 fields."},
        {"no line at all", "", "Sequence 2 (no plot label) cannot be run: it has 1 of its 20 fields."},
        {"an empty species", noSpecies, "Sequence 2 (plot P7) cannot be run: its field SPEC is empty."},
        {"a blank site index", blankSite, "Sequence 2 (no plot label) cannot be run: its field SI is empty."},
        {"no wood type", Sequence("1", "", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Sequence 2 (plot 1) cannot be run: its field WOOD is empty."},
        {"wood type X", Sequence("1", "X", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Sequence 2 (plot 1) cannot be run: its wood type \"X\" is neither S (softwood) nor H (hardwood)."},
        {"a label too large to number after", ThinnedRedSpruce("10000000000000000"),
         "Sequence 2 (plot 10000000000000000) has a plot number too large to number the plots without a label after it."},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        // The bad sequence sits second, after an unlabelled stand, so the large label case needs
        // numbering after 10000000000000000 and fails there.
        const BatchRunResult result = RunBatch(Request({ThinnedRedSpruce(""), c.sequence, good}), host);
        EXPECT_EQ(result.end, BatchRunEnd::InputError) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        // Input errors are found before the report is probed or any file written.
        EXPECT_TRUE(host.calls.empty()) << c.what;
    }
    // A large label with no plot to number after it runs.
    RecordingHost host;
    // Alone, the large label needs no numbering after it, so the limit is checked only when an
    // unlabelled plot follows.
    EXPECT_EQ(RunBatch(Request({ThinnedRedSpruce("10000000000000000")}), host).end, BatchRunEnd::Completed);
}

TEST(RunBatch, AStandTheStepsWouldRefuseIsNamedWithTheirMessageAndNoReportIsWritten) {
    // A hand-edited batch file can hold values no step takes, or write them in a way the steps
    // cannot read; the model would fail on them (taking every other stand's table with it) or
    // print a table of nonsense. Each is refused with the step's message, or with what cannot
    // be read, and no report is written: before any model runs, except where step 7 needs the
    // stand's growth.
    struct Case {
        const char* what;
        std::string sequence;
        const char* message;  // behind "Sequence 2 (plot S1) cannot be run: "
        // In advanced mode: nullptr when the stand runs, else why the model would misread it.
        const char* advancedMessage = nullptr;
    };
    // Both helpers label the stand S1, the plot name the expected messages carry.
    auto soft = [](const char* record) { return Sequence("S1", "S", record); };
    auto hard = [](const char* record) { return Sequence("S1", "H", record); };
    // These cases are refused from the record alone, before any model runs; only the cases that
    // give advancedMessage are also refused in advanced mode.
    const Case cases[] = {
        // Lines the steps cannot read.
        {"wood type s", Sequence("S1", "s", "Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its wood type \"s\" is neither S (softwood) nor H (hardwood)."},
        {"wood type h", Sequence("S1", "h", "N|Y|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"),
         "its wood type \"h\" is neither S (softwood) nor H (hardwood)."},
        {"MET y", soft("y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field UNIT \"y\" is neither Y (metric) nor N (imperial)."},
        {"NAT Yes", soft("Y|Yes|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field NAT \"Yes\" is neither Y (natural) nor N (plantation)."},
        {"a hardwood plantation", hard("N|N|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"),
         "its field NAT is N (plantation), but hardwood stands are always naturally regenerated."},
        {"an unknown species code", soft("Y|Y|ZZ|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its species code \"ZZ\" is not one of the softwood species (WP, RP, BS, RS, WS, NS, BF, EH)."},
        {"a hardwood code in a softwood stand", soft("Y|Y|RO|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its species code \"RO\" is not one of the softwood species (WP, RP, BS, RS, WS, NS, BF, EH)."},
        {"a code in lower case", hard("N|Y|ro|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"),
         "its species code \"ro\" is not one of the hardwood species (RO, RM, SM, YB, WB, AB, LA, TA, WA)."},
        {"SI 60 m beside class 6", soft("Y|Y|RS|6|60|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "it gives both a site index (SI 60) and a Land Capability class (LC 6)."},
        {"a class with a decimal point", soft("Y|Y|RS|6.0|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field LC \"6.0\" is not a whole number written in digits.",
         "its field LC \"6.0\" is not a whole number the model can read."},
        {"a site index with an exponent", soft("Y|Y|RS|0|1e308|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field SI \"1e308\" is not a number written in digits and a decimal point.",
         "its field SI \"1e308\" is not a number the model can read."},
        {"a negative site index (a class to the model)", soft("Y|Y|RS|0|-6|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field SI \"-6\" is not a number written in digits and a decimal point."},
        {"a blank inside a number", soft("Y|Y|RS|6|0.0|1|0.0|0.0|7 0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field RAGE \"7 0\" is not a number written in digits and a decimal point.",
         "its field RAGE \"7 0\" would be read by the model as more than one value, which moves every later field."},
        {"a slash, which ends the model's record", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|/|80|"),
         "its field ISD \"/\" is not a number written in digits and a decimal point.",
         "its field ISD \"/\" holds a slash, which ends the model's record: the fields from there on would keep the "
         "previous stand's values."},
        {"a repeat count", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|2*0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "its field T1AGE \"2*0\" is not a number written in digits and a decimal point.",
         "its field T1AGE \"2*0\" begins with a repeat count, which the model reads as that many fields."},
        {"a rotation age beside a rotation DBH", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|30|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "it gives both a rotation age (RAGE 70) and a rotation DBH (RDBH 30)."},
        {"treatment 1 by age and by DBH", soft("Y|Y|RS|0|15|1|0.0|0.0|0|40|25|0.0|20|0.0|30|0.0|0.0|80|"),
         "it times treatment 1 both by age (T1AGE 25) and by DBH (T1DBH 20)."},
        // Values outside the steps' bounds, steps 2 to 6.
        {"a plantation spaced 5 m", soft("Y|N|RS|6|0.0|800|5.0|2.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please ensure that both plantation spacing dimensions are within 1.2 to 3.0 meters"},
        {"a plantation spaced 1.2 by 3 m", soft("Y|N|RS|6|0.0|0|1.2|3.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "The plantation Y spacing is more than twice the size of the X spacing: Please decrease Y spacing or "
         "increase X spacing"},
        {"a frequency its spacings do not give", soft("Y|N|RS|6|0.0|9000|2.0|2.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "The plantation's tree frequency 9000 is not the one its spacings give (2500): Please correct the spacings "
         "or the frequency"},
        {"site index 60 m", soft("Y|Y|RS|0|60|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please enter a site index between 6 meters and 30 meters"},
        {"class 14", soft("Y|Y|RS|14|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please select a Land Capability Index"},
        {"a class the species does not offer", hard("Y|Y|RO|9|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please select a Land Capability Index"},
        {"no class and no site index", soft("Y|Y|RS|0|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please select a Land Capability Index"},
        {"stocking 150", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|150|"),
         "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%"},
        {"stocking 0.5", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.5|"),
         "The Stocking index is outside the valid range: Please enter a Stocking Index between 1% and 100%"},
        {"rotation age 200", hard("N|Y|RO|0|60|1|0.0|0.0|200|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|75|"),
         "Please ensure that the Rotation Age is within 20 to 120 years"},
        {"rotation age 0.5", soft("Y|Y|RS|6|0.0|1|0.0|0.0|0.5|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please ensure that the Rotation Age is within 20 to 120 years"},
        {"no length at all", soft("Y|Y|RS|6|0.0|1|0.0|0.0|0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please ensure that the Rotation DBH entered is within 10 to 50 centimeters"},
        {"a hardwood rotation DBH of 60 cm", hard("Y|Y|SM|2|0.0|1|0.0|0.0|0|60|0.0|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "Please ensure that the Rotation DBH entered is within 10 to 50 centimeters"},
        // Values that the models refuse, also where the steps would ignore them: no model is
        // given them, and the message is the step's for that value.
        {"a removal above 100 % without a thinning time", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|0.0|0.0|0.0|150|0.0|0.0|80|"),
         "Basal Area Reduction must be in the range of 10 to 60 percent."},
        {"a second removal above 100 % without its time", hard("N|Y|RO|0|60|1|0.0|0.0|80|0.0|0.0|0.0|0.0|0.0|0.0|100.5|0|75|"),
         "Basal Area Reduction for treatment #2 must be in the range of 10 to 60 percent."},
        {"a removal of the whole basal area", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|100|0.0|0.0|80|"),
         "Basal Area Reduction must be in the range of 10 to 60 percent."},
        {"a hardwood precommercial spacing of 12 m, meant as 1.2",
         hard("Y|Y|SM|3|0.0|1|0.0|0.0|90|0.0|30|0.0|0.0|0.0|0.0|0.0|12|80|"),
         "Spacing for precommercial thinning must be in the range of 1.8 to 3.0 meters."},
        {"a softwood precommercial spacing of 31 ft", soft("N|Y|RS|6|0.0|1|0.0|0.0|70|0.0|15|0.0|0.0|0.0|0.0|0.0|31|80|"),
         "Spacing for precommercial thinning must be in the range of 4 to 10 feet."},
    };
    // Step 7 on the thinnings that the stand's own table allows at its times, as the steps judge
    // it after their pre-run: the models run first (their tables are the pre-runs), and no
    // report is written. A value for a kind of thinning that is not possible at the time counts
    // as not given, as in the steps, whose pre-run empties its box.
    const Case step7Cases[] = {
        // What the stand allows at its times.
        {"a spacing where only a commercial thinning is possible", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|0.0|0.0|2.0|80|"),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"a reduction where only a spacing is possible", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|10|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"a reduction at a time that allows neither kind", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|25|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified."},
        {"a spacing beside a reduction where only the reduction is possible",
         soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|30|0.0|2.0|80|"),
         "This error should never occur, but if it has, ensure that exactly one of either a commercial thinning or "
         "a spacing is specified, not both."},
        {"a spacing that leaves more stems than the 987 there are",
         soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|10|0.0|0.0|0.0|0.0|0.0|3.0|80|"), "Enter Spacing Greater Than  3.19"},
        {"a hardwood treatment 2 without a merchantable row in its five years",
         hard("Y|Y|SM|2|0.0|1|0.0|0.0|90|0.0|45|50|0.0|0.0|30|25|0.0|80|"),
         "No treatment can be made at time specified for optional treatment #2.  Either clear the entry or specify "
         "a time that allows for a commerical thinning (BA% reduction)."},
        {"a spacing on a plantation in its height window", soft("Y|N|RS|6|0.0|3878|1.25|2.063|70|0.0|10|0.0|0.0|0.0|0.0|0.0|2.0|80|"),
         "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified."},
        // The bounds that hold at any time.
        {"a commercial thinning of 99 %", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|99|0.0|0.0|80|"),
         "Basal Area Reduction must be in the range of 10 to 60 percent."},
        {"treatment 1 after the rotation age", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|75|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
        {"a softwood treatment by age with a rotation DBH", soft("Y|Y|RS|6|0.0|1|0.0|0.0|0|30|25|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
        {"a hardwood treatment 1 after the rotation age", hard("Y|Y|SM|2|0.0|1|0.0|0.0|90|0.0|95|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Age entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
        {"a hardwood treatment by DBH beyond the rotation DBH", hard("Y|Y|SM|2|0.0|1|0.0|0.0|0|30|0.0|0.0|35|0.0|30|0.0|0.0|80|"),
         "Age or DBH entered for treatment #1 must not exceed the length of the simulation specified in step 6."},
        {"treatment 1 at age 0.5", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.5|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Treatment #1 parameters are not valid because neither treatment type is possible at the time specified."},
        {"treatment 1 without a removal", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|0.0|0.0|0.0|80|"),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"treatment 2 before treatment 1", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|30|0.0|0.0|30|30|0.0|80|"),
         "Age entered for treatment #2 must not be sooner than that specified in treatment #1."},
        {"treatment 2 after the rotation age", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|80|0.0|0.0|30|30|0.0|80|"),
         "Age entered for treatment #2 must not exceed the length of the simulation specified in step 6."},
        {"a treatment 2 age with a hardwood rotation DBH", hard("N|Y|RO|4|0|0|0|0|0|14|0|55|8|0.0|30|25|0|100|"),
         "Age entered for treatment #2 must not exceed the length of the simulation specified in step 6."},
        {"both a reduction and a spacing", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|10|0.0|0.0|0.0|30|0.0|2.0|80|"),
         "This error should never occur, but if it has, ensure that exactly one of either a commercial thinning or "
         "a spacing is specified, not both."},
        {"a precommercial spacing of 5 m", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|10|0.0|0.0|0.0|0.0|0.0|5.0|80|"),
         "Spacing for precommercial thinning must be in the range of 1.2 to 3.0 meters."},
        {"a hardwood precommercial spacing of 5 ft", hard("N|Y|RO|0|60|1|0.0|0.0|80|0.0|15|0.0|0.0|0.0|0.0|0.0|5|75|"),
         "Spacing for precommercial thinning must be in the range of 6 to 10 feet."},
        {"a precommercial thinning of a plantation",
         soft("Y|N|RS|6|0.0|3878|1.25|2.063|70|0.0|45|0.0|0.0|0.0|0.0|0.0|2.0|80|"),
         "A B.A. Reduction or Spacing parameter is required for treatment #1."},
        {"a commercial thinning of Black Spruce", soft("Y|Y|BS|6|0.0|1|0.0|0.0|70|0.0|45|0.0|0.0|0.0|30|0.0|0.0|80|"),
         "Black Spruce Commercial Thinnings not simulated."},
        {"treatment 2 without treatment 1", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|0.0|40|0.0|0.0|0.0|30|0.0|80|"),
         "No treatment can be made at time specified for optional treatment #2.  Either clear the entry or specify "
         "a time that allows for a commerical thinning (BA% reduction)."},
        {"treatment 2 within a period of treatment 1", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|48|0.0|0.0|30|30|0.0|80|"),
         "No treatment can be made at time specified for optional treatment #2.  Either clear the entry or specify "
         "a time that allows for a commerical thinning (BA% reduction)."},
        {"treatment 2 without a reduction", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|65|0.0|0.0|30|0.0|0.0|80|"),
         "Please enter a % Basal Area Reduction for a commercial thinning in treatment #2.  If you do not wish to "
         "specify a treatment, clear the time specified in Age or DBH."},
        {"treatment 2 of 99 %", soft("Y|Y|RS|6|0.0|1|0.0|0.0|70|0.0|45|65|0.0|0.0|30|99|0.0|80|"),
         "Basal Area Reduction for treatment #2 must be in the range of 10 to 60 percent."},
        {"treatment 2 by a DBH beyond the rotation DBH", soft("Y|Y|RS|6|0.0|1|0.0|0.0|0|30|0.0|0.0|20|35|30|30|0.0|80|"),
         "DBH entered for treatment #2 must not exceed the length of the simulation specified in step 6."},
    };
    // The first pass takes the cases refused before any model, the second the step-7 cases, which
    // the runner can judge only from the models' tables.
    for (const bool step7 : {false, true}) {
        // A span over either array lets both passes share one loop body.
        for (const Case& c : step7 ? std::span<const Case>(step7Cases) : std::span<const Case>(cases)) {
            RecordingHost host;
            // The bad stand sits between a good softwood and a good hardwood stand, so a refusal
            // cannot come from a model having no stands.
            const BatchRunResult result = RunBatch(Request({ThinnedRedSpruce(""), c.sequence, RedOak("")}), host);
            EXPECT_EQ(result.end, BatchRunEnd::InputError) << c.what;
            EXPECT_EQ(result.message, std::string("Sequence 2 (plot S1) cannot be run: ") + c.message) << c.what;
            // The model must not have run for the plain cases, and must have run for every step-7
            // case.
            EXPECT_EQ(host.ModelRan(), step7) << c.what;
            EXPECT_TRUE(host.report.empty()) << c.what;
            // The report path may be probed, but no save is attempted.
            EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "save /reports/batch.txt"), 0) << c.what;

            // In advanced mode the steps check nothing, and the run refuses only what the model
            // would misread.
            BatchRunRequest advanced = Request({ThinnedRedSpruce(""), c.sequence, RedOak("")});
            // The same list again, but in advanced mode.
            advanced.advancedMode = true;
            RecordingHost advancedHost;
            const BatchRunResult advancedResult = RunBatch(advanced, advancedHost);
            // Cases without advancedMessage, every step-7 case among them, run to the end in
            // advanced mode; those with one are refused with the reason the model would misread
            // the field.
            if (c.advancedMessage) {
                EXPECT_EQ(advancedResult.end, BatchRunEnd::InputError) << c.what;
                EXPECT_EQ(advancedResult.message, std::string("Sequence 2 (plot S1) cannot be run: ") + c.advancedMessage)
                    << c.what;
                // A misread field is refused before any model runs.
                EXPECT_FALSE(advancedHost.ModelRan()) << c.what;
            } else {
                EXPECT_EQ(advancedResult.end, BatchRunEnd::Completed) << c.what;
            }
        }
    }
    // The stands of the tests' lists pass, and so do the stands the hardwood steps cannot show
    // but the hardwood model takes: a rotation DBH and a thinning at a DBH, within the bounds.
    const std::string hardwoodToDbh = Sequence("H1", "H", "N|Y|RO|4|0|0|0|0|0|14|0|0|8|0.0|30|0|0|100|");
    // A hardwood stand run to a rotation DBH with a thinning timed by DBH, as the hardwood model
    // takes it.
    const std::string softwoodBothByDbh = Sequence("S1", "S", "Y|Y|RS|6|0.0|1|0.0|0.0|0|40|0.0|0.0|20|30|30|25|0.0|80|");
    // Values at the ends of the steps' ranges: rotation age 120, removals of 10 and 60 percent,
    // stocking 1, and a Y spacing exactly twice the X spacing.
    const std::string bounds = Sequence("S1", "S", "N|N|WS|0|98.4|871|5|10|120|0.0|1|60|0.0|0.0|10|60|0.0|1|");
    for (const std::string& sequence : {ThinnedRedSpruce("1"), SprucePlantation("2"), RedOak("3"), ThinnedSugarMaple("4"),
                                        hardwoodToDbh, softwoodBothByDbh, bounds}) {
        // BatchListProblem gives the same verdict as a run without a host; nullopt means no
        // problem.
        EXPECT_EQ(BatchListProblem({sequence}), std::nullopt) << sequence;
    }
}

TEST(RunBatch, AModelThatFailsOrWritesTheWrongTablesEndsTheRunWithoutAReport) {
    struct Case {
        const char* what;
        const char* failingModel;
        std::function<void(std::string&, std::string_view)> change;
        const char* message;
    };
    // Wraps a change so it touches only the hardwood model's output and the softwood tables stay
    // whole.
    auto onlyHardwood = [](std::function<void(std::string&)> f) {
        return [f](std::string& output, std::string_view model) {
            if (model == kHardwoodModelName) f(output);
        };
    };
    // Red oak and sugar maple make the two hardwood stands; the replaced output covers records 1
    // and 0, and record 0 is the softwood stand the hardwood model never got.
    const Case cases[] = {
        {"the softwood model fails", "SWKVR", nullptr, "The model SWKVR failed."},
        {"the hardwood model fails", "HWKVR", nullptr, "The model HWKVR failed."},
        {"no output", "", onlyHardwood([](std::string& out) { out.clear(); }),
         "The model HWKVR wrote 0 yield tables for 2 stands, so the batch report cannot be written."},
        {"one table short", "", onlyHardwood([](std::string& out) { out.resize(out.size() / 2); }),
         "The model HWKVR wrote 1 yield tables for 2 stands, so the batch report cannot be written."},
        {"a table for a stand it was not given", "",
         onlyHardwood([](std::string& out) { out = EchoModelOutput("1\r\n0\r\n", "HWKVR"); }),
         "The model HWKVR wrote a yield table for record 0, which it was not given, so the batch "
         "report cannot be written."},
        {"output cut inside a row", "", onlyHardwood([](std::string& out) { out.resize(out.size() - 200); }),
         "The output of the model HWKVR could not be read (line 18), so the batch report cannot be "
         "written."},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        host.failingModel = c.failingModel;
        host.changeOutput = c.change;
        const BatchRunResult result =
            RunBatch(Request({ThinnedRedSpruce(""), RedOak(""), ThinnedSugarMaple("")}), host);
        EXPECT_EQ(result.end, BatchRunEnd::ModelError) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        // Whatever goes wrong in a model, no report is saved.
        EXPECT_TRUE(host.report.empty()) << c.what;
        EXPECT_NE(host.calls.back().substr(0, 4), "save") << c.what;
        if (std::string(c.failingModel) == "SWKVR") {
            // A failing softwood model ends the run before the hardwood model starts.
            EXPECT_EQ(host.calls.back(), "run SWKVR") << "the hardwood model is not started";
        }
    }
}

TEST(RunBatch, FileAndReportFailuresEndTheRunWithTheirMessages) {
    {
        RecordingHost host;
        // A report path that cannot be written is a file error found before any model runs.
        host.reportWritable = false;
        const BatchRunResult result = RunBatch(Request({ThinnedRedSpruce("")}), host);
        EXPECT_EQ(result.end, BatchRunEnd::FileError);
        EXPECT_EQ(result.message, "File Specified for output does not exist.\r\nFile: /reports/batch.txt");
        EXPECT_FALSE(host.ModelRan());
    }
    {
        RecordingHost host;
        host.saveWorks = false;
        const BatchRunResult result = RunBatch(Request({ThinnedRedSpruce("")}), host);
        EXPECT_EQ(result.end, BatchRunEnd::FileError);
        EXPECT_EQ(result.message, BatchFileErrorMessage("/reports/batch.txt"));
        // The save fails after the models ran, and the total never gets its final full mark, which
        // comes only after a successful save.
        EXPECT_NE(host.bars[2], kTotalBarMax) << "the bars keep their values";
    }
    {
        // A row whose RECID names no position of the list.
        RecordingHost host;
        host.changeOutput = [](std::string& out, std::string_view) {
            // Unlike a whole table for a record it was not given, which is a model error, a single
            // row naming a RECID outside the list ends the run with the general error message.
            out.replace(12 + 289, 10, "        99");  // the second row's RECID
        };
        const BatchRunResult result = RunBatch(Request({ThinnedRedSpruce("")}), host);
        EXPECT_EQ(result.end, BatchRunEnd::OtherError);
        EXPECT_EQ(result.message, kBatchUnknownErrorMessage);
        EXPECT_TRUE(host.report.empty());
    }
}

}  // namespace
}  // namespace kvr
