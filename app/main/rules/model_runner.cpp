/*
 * Turns one model run into a stand outcome and words what the user is told. RunStandTable runs the
 * record as plot "0" and checks the result in this order: busy, failed, refused, a parsed table,
 * and otherwise a table problem.
 */
#include "model_runner.h"

#include "exchange_files.h"
#include "run_definition.h"

namespace kvr {

StandTableOutcome RunStandTable(ModelRunner& runner, std::string_view modelName,
                                const PlotRecord& record, bool hidden) {
    StandTableOutcome result;
    const ModelRunOutcome outcome = runner.RunSingle(modelName, ModelInputLine("0", record), hidden);
    if (outcome.busy) {
        result.busy = true;
    } else if (!outcome.ok) {
        result.failureMessage = outcome.failureMessage;
    } else {
        // The table is parsed before the refusal check, but a refused stand discards it.
        YieldTableRead read = ParseYieldTable(outcome.output);
        // "0" matches the plot number given to ModelInputLine above.
        if (std::optional<std::string> reason = ConsoleRefusalReason(outcome.console, "0")) {
            // The table of a refused stand holds no figures: it is never read as a stand.
            result.refused = true;
            result.refusalReason = std::move(*reason);
        } else if (read.table) {
            result.table = std::move(read.table);
        } else {
            // The run succeeded but gave no usable table and no refusal, so the parse problem is
            // worded with the model's name.
            result.failureMessage = YieldTableProblemText(read.problem, modelName);
        }
    }
    return result;
}

std::string StandRefusedMessage(std::string_view modelName, std::string_view title, std::string_view reason) {
    // Any name other than the softwood constant gets the hardwood wording.
    std::string text = modelName == kSoftwoodModelName ? "The softwood model " : "The hardwood model ";
    text += modelName;
    text += " did not simulate the stand\n\n";
    if (!title.empty()) {
        text += title;
        text += "\n\n";
    }
    if (reason.empty()) {
        text += "It gave no reason.";
    } else {
        text += "Reason: ";
        text += reason;
    }
    text += "\n\nNo yield table was produced; please check the stand's values.";
    return text;
}

std::string_view ModelNameFor(std::optional<ModelKind> modelType) {
    // A nullopt model type gets the hardwood model's name.
    return modelType == ModelKind::Softwood ? kSoftwoodModelName : kHardwoodModelName;
}

}  // namespace kvr
