#pragma once

// The main window's view of the program-wide model-run service: one model run on the
// single-run exchange files, one at a time. The window adapts the service to this, and
// tests put a recording fake in its place.

#include "plot_record.h"
#include "stand_kinds.h"
#include "yield_table_reader.h"

#include <optional>
#include <string>
#include <string_view>

namespace kvr {

struct ModelRunOutcome {
    // The model started, ended with status 0 and its output file could be read.
    bool ok = false;
    // The output file's bytes, when ok.
    std::string output;
    // Otherwise: what the user is told, naming the model.
    std::string failureMessage;
    // Another model run held the exchange files, so this one did not start; the caller
    // tries again once it has ended.
    bool busy = false;
    // What the model wrote to its console, when ok: the reason it gives for a stand it refuses.
    std::string console = {};
};

class ModelRunner {
public:
    virtual ~ModelRunner() = default;

    // True while any model run of the program is in progress.
    virtual bool Running() const = 0;

    // Writes the paths file, the one-line input file and the run script, empties the output
    // file, runs `modelName` (hidden or in a normal window) and waits for it, window events
    // running meanwhile.
    virtual ModelRunOutcome RunSingle(std::string_view modelName, std::string_view inputLine,
                                      bool hidden) = 0;
};

// One stand run through `modelName` (as record "0") and the yield table it wrote.
struct StandTableOutcome {
    bool busy = false;                      // as in ModelRunOutcome: nothing was started
    // The whole table, when the model simulated the stand.
    std::optional<YieldTableValues> table;
    // The model refused the stand (its console says so, ConsoleRefusalReason): no table.
    bool refused = false;
    // The model's reason for it as sentences in the steps' words.
    std::string refusalReason;
    // Otherwise, when there is no table (and not busy): what the user is told, naming the model.
    std::string failureMessage;
};
StandTableOutcome RunStandTable(ModelRunner& runner, std::string_view modelName,
                                const PlotRecord& record, bool hidden);

// What the user is told when the model refused the stand instead of simulating it: the model,
// the stand's title (when one is given) and the model's reason as sentences (none when it gave
// none).
std::string StandRefusedMessage(std::string_view modelName, std::string_view title, std::string_view reason);

// "SWKVR" for the softwood model, "HWKVR" for any other.
std::string_view ModelNameFor(std::optional<ModelKind> modelType);

}  // namespace kvr
