#pragma once

// `RunBatch`: every sequence of the batch list through the softwood and then the hardwood
// model into one text or HTML report. Plain C++: the models, the files of the program folder,
// the report file and the three progress bars are reached through BatchRunHost, which the
// batch panel implements over the model-run service and tests implement over a folder of
// their own.
//
// The run checks the list before anything is written, so a sequence that would shift the
// records of a model input file, or whose stand the steps would refuse before step 7, is named
// before any model runs; step 7, which depends on the stand's growth, is judged on the tables
// of the models' run before the report is written. The report is built in
// memory and saved in one piece at the end: a run that fails leaves an earlier report as it
// was. Texts are ISO 8859-1 bytes.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "html_report_head.h"

namespace kvr {

enum class BatchBar { Softwood, Hardwood, Total };
inline constexpr int kWoodBarMax = 50;    // SwdProg, HwdProg
inline constexpr int kTotalBarMax = 100;  // TotalProg

struct BatchModelOutcome {
    bool ok = false;             // the model started, ended with status 0 and its output was read
    std::string output;          // the output file's bytes, when ok
    std::string failureMessage;  // otherwise, naming the model (UTF-8)
    std::string console = {};    // what the model wrote to its console, when ok
};

class BatchRunHost {
public:
    virtual ~BatchRunHost() = default;

    // Writes (creates or empties) a model input file of the program folder. On failure,
    // `error` may tell the user which file failed and why (UTF-8).
    virtual bool WriteInputFile(std::string_view name, std::string_view bytes, std::string* error) = 0;
    // Runs a model hidden on the text of its input file and returns what it wrote to its
    // output file, which is emptied first. Window events keep running meanwhile.
    virtual BatchModelOutcome RunModel(std::string_view modelName, std::string_view inputName,
                                       std::string_view outputName, std::string_view inputText) = 0;

    // Whether a file can be created at `path` (its folder exists and takes a new file).
    virtual bool CanWriteReport(const std::string& path, std::string* error) = 0;
    // Replaces the file at `path` with `bytes` in one piece.
    virtual bool SaveReport(const std::string& path, std::string_view bytes, std::string* error) = 0;

    virtual int BarValue(BatchBar bar) const = 0;
    virtual void SetBar(BatchBar bar, int value) = 0;
    // The "Apply gridlines to data cells" option, read when the HTML document head is
    // written, after the models have run.
    virtual bool Gridlines() const = 0;
    // Called between the tables of the report: the window may answer its events here.
    virtual void KeepAnswering() {}
};

struct BatchRunRequest {
    std::vector<std::string> sequences;  // the stored sequence lines, in list order
    std::string reportPath;              // bytes of the file system's encoding
    bool html = false;
    ModelKind loadedSpeciesTable = ModelKind::Softwood;  // the model type whose species table the window holds
    ReportStamp stamp;
    bool advancedMode = false;  // the steps check nothing; the run only what the model would misread
};

enum class BatchRunEnd {
    Completed,   // the report is saved
    InputError,  // a sequence cannot be run; no report was written (the models ran when step 7 refused it)
    FileError,   // the report or a model input file could not be written
    ModelError,  // a model is missing, failed or wrote no complete output, or its files cannot be written
    OtherError,  // a failure while the report was built
};

// A stand of the list that a model refused to simulate: the report keeps its place, marked.
struct NotSimulatedStand {
    std::size_t position = 0;  // in the list
    std::string plot;          // its plot label, as the report shows it
    std::string reason;        // the model's reason in words; empty when it gave none
};

struct BatchRunResult {
    BatchRunEnd end = BatchRunEnd::OtherError;
    // What the user is told when the run did not complete: UTF-8 for a ModelError (the
    // model-run service's text may name a folder), ISO 8859-1 otherwise (it may quote a
    // sequence).
    std::string message;
    // The plot label of each list position (labels kept, the others numbered) and the wood
    // type of each, as the run found them.
    std::vector<std::string> plotNums;
    std::vector<std::string> woodTypes;
    // The species table the window holds after the run (see BatchGetHTMLTableHeader).
    ModelKind speciesTable = ModelKind::Softwood;
    // The stands the models refused, in list order (a completed run's report marks them).
    std::vector<NotSimulatedStand> notSimulated;
};

// What the user is told after a completed run in which the models refused stands: how many of
// the `stands` and which (the first ten by plot label and reason). ISO 8859-1, as the labels.
std::string NotSimulatedMessage(const std::vector<NotSimulatedStand>& notSimulated, std::size_t stands);
inline constexpr std::string_view kNotSimulatedTitle = "Stands Not Simulated";

// The texts of the failures, as the user sees them.
inline constexpr std::string_view kBatchInputErrorTitle = "Batch Input Error";
std::string BatchFileErrorMessage(std::string_view reportPath);
inline constexpr std::string_view kBatchUnknownErrorMessage =
    "Unknown error. Possible problem with output formatting function, or web browser not "
    "found.\r\n";

// A plot label counts when it is neither empty nor a single blank.
bool IsLabelledPlot(std::string_view plot);

// What keeps the list from running, naming the first sequence that cannot be run
// (SequenceRunProblem: a line the steps cannot read, a stand they would refuse before step 7,
// with the step's own message, or a value neither model simulates; in advanced mode only a
// line with a field the model would not read as one value in its own place), or a numeric
// label too large to number the unlabelled plots after. Nothing when every sequence can run.
std::optional<std::string> BatchListProblem(const std::vector<std::string>& sequences,
                                            bool advancedMode = false);

BatchRunResult RunBatch(const BatchRunRequest& request, BatchRunHost& host);

}  // namespace kvr
