/*
 * Runs a batch. It checks the sequence list, numbers the plots, and splits the records by wood
 * type into one input for the softwood model and one for the hardwood model. It runs each model
 * through the host, verifies the yield tables, judges the treatments unless in advanced mode, and
 * writes the text or HTML report. Each record is sent with its list position as RECID, which ties
 * every table and refusal back to its sequence and plot number. A failing step throws a RunStop
 * with its end kind and message; Run turns it into the result, so no later step runs.
 */
#include "batch_runner.h"

#include <algorithm>
#include <array>
#include <map>
#include <cstdint>
#include <set>
#include <stdexcept>

#include "exchange_files.h"
#include "number_text.h"
#include "report_lines.h"
#include "sequence_check.h"
#include "sequence_line.h"
#include "stand_checks.h"
#include "treatment_times.h"
#include "yield_table_reader.h"

namespace kvr {
namespace {

// Plot numbers stay whole numbers that a double and the report's number texts hold exactly.
constexpr double kLargestPlotNumber = 1e15;

// Used both for plot labels and for RECIDs, which this run sets to list positions.
double LabelNumber(std::string_view plot) { return WholePart(LeadingNumber(plot)); }

// A failure that ends the run with its message.
struct RunStop {
    BatchRunEnd end;
    std::string message;
};

// One run's state: request_ and host_ are references that must outlive the Runner. result_ and
// report_ fill up step by step, and Run moves result_ out at its end, so Run is called once per
// Runner.
class Runner {
public:
    Runner(const BatchRunRequest& request, BatchRunHost& host) : request_(request), host_(host) {}

    BatchRunResult Run();

private:
    void NumberPlots();
    void RunModel(std::string_view modelName, std::string_view inputName,
                  std::string_view outputName, const std::string& input, BatchBar bar);
    std::vector<OutputTable> ReadTables(std::string_view modelName, const std::string& output,
                                        const std::set<std::size_t>& sent);
    void JudgeTreatments(const std::vector<OutputTable>& softTables,
                         const std::vector<OutputTable>& hardTables);
    void WriteTables(const std::vector<OutputTable>& tables, const std::map<std::string, std::string>& refused);
    void WriteTable(const OutputTable& table, std::size_t position);
    void WriteNotSimulated(std::size_t position, const std::string& reason);

    const BatchRunRequest& request_;
    BatchRunHost& host_;
    BatchRunResult result_;
    // The whole report text is built in memory and saved only after every step has succeeded.
    std::string report_;
    // Each model's output text, kept by RunModel for ReadTables.
    std::string softOutput_;
    std::string hardOutput_;
    // The stands each model refused, by RECID, with their reasons.
    std::map<std::string, std::string> softRefused_;
    std::map<std::string, std::string> hardRefused_;
};

// Labelled sequences keep their label. Unlabelled ones are numbered on from the largest label
// number, in list order, starting at 1 when no label is numeric or larger. Example: labels "5",
// none, "3", none give 5, 6, 3, 7.
void Runner::NumberPlots() {
    const std::vector<std::string>& seqs = request_.sequences;
    double largest = 0;
    // Both lists get one entry per sequence before the second loop fills in the unlabelled plot
    // numbers.
    result_.plotNums.assign(seqs.size(), std::string());
    result_.woodTypes.assign(seqs.size(), std::string());
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        const std::vector<std::string_view> fields = SplitSequenceFields(seqs[i]);
        if (IsLabelledPlot(fields[0])) {
            result_.plotNums[i] = std::string(fields[0]);
            if (LabelNumber(fields[0]) > largest) largest = LabelNumber(fields[0]);
        } else {
            // A single blank is the mark IsLabelledPlot treats as unlabelled, so the second loop
            // finds these entries.
            result_.plotNums[i] = " ";
        }
        result_.woodTypes[i] = std::string(fields[kSequenceWoodTypeField]);
    }
    double next = largest;
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        if (IsLabelledPlot(result_.plotNums[i])) continue;
        next += 1;
        result_.plotNums[i] = GeneralForm(next);
    }
}

void Runner::RunModel(std::string_view modelName, std::string_view inputName,
                      std::string_view outputName, const std::string& input, BatchBar bar) {
    // The Total bar always shows the sum of the two wood bars.
    auto setBar = [&](int value) {
        host_.SetBar(bar, value);
        host_.SetBar(BatchBar::Total,
                     host_.BarValue(BatchBar::Softwood) + host_.BarValue(BatchBar::Hardwood));
    };
    // Half way before the model call, full after it.
    setBar(kWoodBarMax / 2);
    BatchModelOutcome outcome = host_.RunModel(modelName, inputName, outputName, input);
    // A failing model ends the run with its own message; none of its output is kept.
    if (!outcome.ok) throw RunStop{BatchRunEnd::ModelError, outcome.failureMessage};
    setBar(kWoodBarMax);
    (bar == BatchBar::Softwood ? softOutput_ : hardOutput_) = std::move(outcome.output);
    (bar == BatchBar::Softwood ? softRefused_ : hardRefused_) = ConsoleRefusalReasons(outcome.console);
}

// A refused stand keeps its place in the report, marked, with no table of figures.
void Runner::WriteNotSimulated(std::size_t position, const std::string& reason) {
    const std::string& plot = result_.plotNums[position];
    if (request_.html) {
        // A refused stand has no yield table heading, so "-" stands in its place. The species
        // table returned replaces the kept one so that the next head builds on it.
        HtmlTableHead head = BatchGetHTMLTableHeader("-", plot, request_.sequences[position],
                                                     request_.stamp, result_.speciesTable);
        ReportWrite(report_, head.html);
        result_.speciesTable = head.speciesTable;
        ReportWrite(report_, BatchNotSimulatedRow(reason));
    } else {
        ReportWrite(report_, "");
        ReportWrite(report_, BatchNotSimulatedLine(plot, reason));
    }
    // Collected in table order; Run sorts them by position afterwards.
    result_.notSimulated.push_back({position, plot, reason});
}

void Runner::WriteTable(const OutputTable& table, std::size_t position) {
    const std::string& plot = result_.plotNums[position];
    if (request_.html) {
        HtmlTableHead head = BatchGetHTMLTableHeader(table.ytbh, plot, request_.sequences[position],
                                                     request_.stamp, result_.speciesTable);
        ReportWrite(report_, head.html);
        result_.speciesTable = head.speciesTable;
    } else {
        ReportWrite(report_, "");
        ReportWrite(report_, BatchPlotLine(plot, table.ytbh));
        ReportWrite(report_, TextColumnNameLine(true));
    }
    // Widths start at zero for each table and are passed to BatchGetDataLengths for each row
    // before that row's line is written.
    ColumnWidths widths{};
    // Each row is copied, so BatchIntegerize changes the copy and not the table.
    for (ReportRow row : table.rows) {
        BatchIntegerize(row);
        if (request_.html) {
            ReportWrite(report_, BatchGetRowOutput(row));
        } else {
            BatchGetDataLengths(row, widths, PlotLabelOf(row, result_.plotNums));
            ReportWrite(report_, BatchGetLineOutput(row, widths, result_.plotNums));
        }
    }
}

// The tables of one model's output, one for each stand sent and each for a stand sent: a table
// that went missing would otherwise give the next stand's plot the wrong figures.
std::vector<OutputTable> Runner::ReadTables(std::string_view modelName, const std::string& output,
                                            const std::set<std::size_t>& sent) {
    const std::string model(modelName);
    OutputTablesRead read = ReadOutputTables(output);
    // An output that cannot be read completely ends the run, naming the line where reading
    // stopped.
    if (!read.complete) {
        throw RunStop{BatchRunEnd::ModelError,
                      "The output of the model " + model + " could not be read (line " +
                          std::to_string(read.problemLine) +
                          "), so the batch report cannot be written."};
    }
    std::set<std::size_t> tabled;
    for (const OutputTable& table : read.tables) {
        // The RECID is the list position written in front of the record. A table is rejected when
        // its position is negative, was not sent to this model, or already has a table.
        const double position = LabelNumber(table.recid);
        if (position < 0 || !sent.count(static_cast<std::size_t>(position)) ||
            !tabled.insert(static_cast<std::size_t>(position)).second) {
            throw RunStop{BatchRunEnd::ModelError,
                          "The model " + model + " wrote a yield table for record " + table.recid +
                              ", which it was not given, so the batch report cannot be written."};
        }
    }
    // Once every table has passed, fewer positions than sent means some stand got no table.
    if (tabled.size() != sent.size()) {
        throw RunStop{BatchRunEnd::ModelError,
                      "The model " + model + " wrote " + std::to_string(tabled.size()) +
                          " yield tables for " + std::to_string(sent.size()) +
                          " stands, so the batch report cannot be written."};
    }
    return std::move(read.tables);
}

// Step 7 of every sequence, as the steps judge it: the model runs of the batch are the
// treatment pre-runs of its stands (each record is the stand with its thinnings, as the
// pre-run's record is), so each stand's own table gives the thinnings possible at its times.
// The first sequence that the steps would refuse ends the run before any report is written.
void Runner::JudgeTreatments(const std::vector<OutputTable>& softTables,
                             const std::vector<OutputTable>& hardTables) {
    // Indexed by list position and filled from both models' tables. Every position is in range
    // because ReadTables accepted only positions that were sent.
    std::vector<const OutputTable*> tableAt(request_.sequences.size(), nullptr);
    std::vector<bool> refused(request_.sequences.size(), false);
    for (const auto& [tables, refusals] : {std::pair{&softTables, &softRefused_}, std::pair{&hardTables, &hardRefused_}}) {
        for (const OutputTable& table : *tables) {
            const std::size_t position = static_cast<std::size_t>(LabelNumber(table.recid));
            tableAt[position] = &table;
            // A stand counts as refused when its RECID is among the refusals of the model whose
            // table it has.
            refused[position] = refusals->count(table.recid) > 0;
        }
    }
    for (std::size_t i = 0; i < request_.sequences.size(); ++i) {
        // A refused stand's table is no stand to judge: the report says it was not simulated.
        if (refused[i]) continue;
        const StandValues stand = SequenceStand(request_.sequences[i]);
        const PreRunTiming timing = PreRunTimingOf(stand);
        TreatmentChoices choices;
        // Without a usable first treatment time or a table, choices stays default, and
        // SequenceTreatmentProblem judges the stand with no thinnings found.
        if (HasUsableTreatment1Time(timing) && tableAt[i]) {
            YieldTableValues values;
            for (const OutputRowTexts& texts : tableAt[i]->rows) {
                std::array<double, kYieldRowValueCount> row{};
                // The first text of each row is skipped; texts 1 to kYieldRowValueCount become the
                // row's numbers.
                for (std::size_t v = 0; v < kYieldRowValueCount; ++v) row[v] = LeadingNumber(texts[v + 1]);
                values.rows.push_back(row);
            }
            const TreatmentThresholds thresholds =
                ThresholdsFor(stand.model, stand.metric ? Units::Metric : Units::Imperial, timing.t1Age == -1);
            choices = ChoicesOfScan(ScanTreatmentRows(values, timing, thresholds), stand.plantation);
        }
        // The first sequence with a problem stops the run before the HTML header or any table is
        // written.
        if (std::optional<std::string> problem = SequenceTreatmentProblem(stand, choices)) {
            throw RunStop{BatchRunEnd::InputError,
                          SequenceName(i, SequenceField(request_.sequences[i], kSequencePlotField)) +
                              " cannot be run: " + *problem};
        }
    }
}

void Runner::WriteTables(const std::vector<OutputTable>& tables, const std::map<std::string, std::string>& refused) {
    for (std::size_t i = 0; i < tables.size(); ++i) {
        // In HTML the previous stand's table is closed before each later stand, and once more
        // after the last one.
        if (request_.html && i > 0) ReportWrite(report_, kHtmlTableEndBetweenStands);
        const OutputTable& table = tables[i];
        const std::size_t position = static_cast<std::size_t>(LabelNumber(table.recid));
        if (const auto reason = refused.find(table.recid); reason != refused.end()) {
            WriteNotSimulated(position, reason->second);
        } else {
            WriteTable(table, position);
        }
        // Called once per stand, so the host can keep answering while a long report is built.
        host_.KeepAnswering();
    }
    if (request_.html) ReportWrite(report_, kHtmlTableEndBetweenStands);
}

BatchRunResult Runner::Run() {
    // The species table starts as the loaded one and is carried from head to head.
    result_.speciesTable = request_.loadedSpeciesTable;
    try {
        // The whole list is checked before any input file or report is written.
        if (std::optional<std::string> problem = BatchListProblem(request_.sequences, request_.advancedMode)) {
            throw RunStop{BatchRunEnd::InputError, *problem};
        }
        NumberPlots();

        std::string why;
        // The message is always the standard one naming the report path; the host's reason is not
        // shown.
        if (!host_.CanWriteReport(request_.reportPath, &why)) {
            throw RunStop{BatchRunEnd::FileError, BatchFileErrorMessage(request_.reportPath)};
        }
        // Only the text report begins with a head line and one parameter line per sequence,
        // carrying its plot number.
        if (!request_.html) {
            ReportWrite(report_, BatchTextHeadLine());
            for (std::size_t i = 0; i < request_.sequences.size(); ++i) {
                const bool labelled = IsLabelledPlot(SequenceField(request_.sequences[i], kSequencePlotField));
                ReportWrite(report_, BatchParameterLine(request_.sequences[i], labelled,
                                                        result_.plotNums[i]));
            }
        }

        std::string softInput;
        std::string hardInput;
        std::set<std::size_t> softSent;
        std::set<std::size_t> hardSent;
        for (std::size_t i = 0; i < request_.sequences.size(); ++i) {
            const std::string_view seq = request_.sequences[i];
            // recordStart is the second TAB, so the label and wood type are replaced by the
            // position and the record keeps its leading TAB. Example: "\tS\t<record>" at position
            // 4 is sent as "4\t<record>" and CR LF.
            const std::size_t recordStart = seq.find('\t', seq.find('\t') + 1);
            const bool soft = IsSoftwoodType(result_.woodTypes[i]);
            std::string& input = soft ? softInput : hardInput;
            input += std::to_string(i);
            input += seq.substr(recordStart);
            input += "\r\n";
            (soft ? softSent : hardSent).insert(i);
        }
        // Cleared so that a reason left by CanWriteReport is not taken for one from the input
        // files.
        why.clear();
        // Both input files are written even when one wood type has no stands; the hardwood one is
        // not tried when the softwood one fails.
        if (!host_.WriteInputFile(kSoftInputName, softInput, &why) ||
            !host_.WriteInputFile(kHardInputName, hardInput, &why)) {
            // A model's file, not the report: the message names it where the host can.
            if (!why.empty()) throw RunStop{BatchRunEnd::ModelError, why};
            throw RunStop{BatchRunEnd::FileError, BatchFileErrorMessage(request_.reportPath)};
        }

        // A model runs only when it was sent at least one stand, softwood before hardwood.
        if (!softSent.empty()) {
            RunModel(kSoftwoodModelName, kSoftInputName, kSoftOutputName, softInput, BatchBar::Softwood);
        }
        if (!hardSent.empty()) {
            RunModel(kHardwoodModelName, kHardInputName, kHardOutputName, hardInput, BatchBar::Hardwood);
        }

        std::vector<OutputTable> softTables;
        std::vector<OutputTable> hardTables;
        // Hardwood tables are read first and written first below, so hardwood stands lead the
        // report.
        if (!hardSent.empty()) hardTables = ReadTables(kHardwoodModelName, hardOutput_, hardSent);
        if (!softSent.empty()) softTables = ReadTables(kSoftwoodModelName, softOutput_, softSent);
        // Treatments are judged after both outputs are verified and before anything goes into the
        // report.
        if (!request_.advancedMode) JudgeTreatments(softTables, hardTables);

        if (request_.html) ReportWrite(report_, BatchGetHTMLHeader(host_.Gridlines()));
        if (!hardSent.empty()) WriteTables(hardTables, hardRefused_);
        if (!softSent.empty()) WriteTables(softTables, softRefused_);
        // Stands are written in two groups, hardwood then softwood; sorting puts the not-simulated
        // list back into list order.
        std::sort(result_.notSimulated.begin(), result_.notSimulated.end(),
                  [](const NotSimulatedStand& a, const NotSimulatedStand& b) { return a.position < b.position; });
        if (request_.html) ReportWrite(report_, kHtmlDocumentEnd);

        // The report reaches the disk only here, in one save at the end.
        if (!host_.SaveReport(request_.reportPath, report_, &why)) {
            throw RunStop{BatchRunEnd::FileError, BatchFileErrorMessage(request_.reportPath)};
        }
        // The Total bar is set full only when the run completes.
        host_.SetBar(BatchBar::Total, kTotalBarMax);
        result_.end = BatchRunEnd::Completed;
    } catch (const RunStop& stop) {
        result_.end = stop.end;
        result_.message = stop.message;
    } catch (const std::exception&) {
        // Any other standard exception ends the run with the general message, not its own text.
        result_.end = BatchRunEnd::OtherError;
        result_.message = std::string(kBatchUnknownErrorMessage);
    }
    // Moving result_ out leaves this Runner with nothing to return a second time.
    return std::move(result_);
}

}  // namespace

// Serves for report failures and for input file failures whose host gives no reason.
std::string BatchFileErrorMessage(std::string_view reportPath) {
    return "File Specified for output does not exist.\r\nFile: " + std::string(reportPath);
}

// Example: 12 refused of 40 gives "12 of 40 stands were not simulated: …", then the plots of the
// first ten, each with its reason when it has one, then "and 2 more."
std::string NotSimulatedMessage(const std::vector<NotSimulatedStand>& notSimulated, std::size_t stands) {
    constexpr std::size_t kNamed = 10;
    const std::size_t count = notSimulated.size();
    std::string text = std::to_string(count) + " of " + std::to_string(stands) +
                       (count == 1 ? " stands was" : " stands were") +
                       " not simulated: the model refused " + (count == 1 ? "it" : "them") +
                       ", and the report marks " + (count == 1 ? "it" : "them") + " \"NOT SIMULATED\".\r\n";
    for (std::size_t i = 0; i < count && i < kNamed; ++i) {
        text += "\r\nPlot " + notSimulated[i].plot;
        if (!notSimulated[i].reason.empty()) text += ": " + notSimulated[i].reason;
    }
    if (count > kNamed) text += "\r\nand " + std::to_string(count - kNamed) + " more.";
    return text;
}

// An empty text and a single blank both mean no label; any other text, even two blanks, is a
// label.
bool IsLabelledPlot(std::string_view plot) { return !plot.empty() && plot != " "; }

std::optional<std::string> BatchListProblem(const std::vector<std::string>& sequences,
                                            bool advancedMode) {
    double largest = 0;
    std::size_t unlabelled = 0;
    std::size_t largestAt = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const std::vector<std::string_view> fields = SplitSequenceFields(sequences[i]);
        // The first sequence that cannot be run ends the check with its message.
        if (std::optional<std::string> problem = SequenceRunProblem(sequences[i], advancedMode)) {
            return SequenceName(i, fields[0]) + " cannot be run: " + *problem;
        }
        if (!IsLabelledPlot(fields[0])) {
            ++unlabelled;
        } else if (LabelNumber(fields[0]) > largest) {
            largest = LabelNumber(fields[0]);
            largestAt = i;
        }
    }
    // Unlabelled plots will be numbered on from the largest label, so the last of those numbers
    // must not pass kLargestPlotNumber. Example: a largest label of 1e15 - 1 with two unlabelled
    // plots would reach 1e15 + 1, which is refused.
    if (unlabelled > 0 && largest + static_cast<double>(unlabelled) > kLargestPlotNumber) {
        return SequenceName(largestAt, SequenceField(sequences[largestAt], kSequencePlotField)) +
               " has a plot number too large to number the plots without a label after it.";
    }
    return std::nullopt;
}

BatchRunResult RunBatch(const BatchRunRequest& request, BatchRunHost& host) {
    // Each call gets a new Runner, so no state carries over from one run to the next.
    return Runner(request, host).Run();
}

}  // namespace kvr
