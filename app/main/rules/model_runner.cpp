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
        YieldTableRead read = ParseYieldTable(outcome.output);
        if (read.table) {
            result.refused = IsRefusedTable(*read.table);
            if (result.refused) result.refusalReason = ConsoleRefusalReason(outcome.console, "0");
            result.table = std::move(read.table);
        } else {
            result.failureMessage = YieldTableProblemText(read.problem, modelName);
        }
    }
    return result;
}

std::string_view ModelNameFor(std::optional<ModelKind> modelType) {
    return modelType == ModelKind::Softwood ? kSoftwoodModelName : kHardwoodModelName;
}

}  // namespace kvr
