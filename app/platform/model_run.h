#pragma once

// Running a growth model: write the exchange files, empty the output file, run the model
// through the run script, check that it started and ended with status 0, and read its output.
// One model run at a time in the whole program: a run asked for while another is in progress
// (from a handler that runs during the wait) is refused as busy, and the caller decides what
// to do about it.

#include "services.h"

#include <QString>

#include <string>
#include <string_view>

namespace kvr {

struct ModelRunRequest {
    std::string modelName;       // kSoftwoodModelName or kHardwoodModelName
    std::string inputFileName;   // e.g. kSingleInputName, kSoftInputName
    std::string outputFileName;  // e.g. kSingleOutputName, kSoftOutputName
    std::string inputText;       // the input file's bytes, as the caller built them
    WindowMode mode = WindowMode::Hidden;
};

enum class ModelRunStatus { Completed, Busy, Failed };

struct ModelRunResult {
    ModelRunStatus status = ModelRunStatus::Failed;
    std::string output;  // the output file's bytes (Completed only)
    QString message;     // what went wrong, naming the model (Busy and Failed)
    bool completed() const { return status == ModelRunStatus::Completed; }
};

class ModelRunService {
public:
    // `programFolder` holds the models and the exchange files; empty means the program folder.
    // The model must be an executable file there (tests may use a script).
    explicit ModelRunService(QString programFolder = {});

    ModelRunResult Run(const ModelRunRequest& request);

    // Whether a model run is in progress anywhere in the program.
    static bool IsBusy();

    const QString& programFolder() const { return programFolder_; }

private:
    QString programFolder_;
};

// "The softwood model SWKVR", "The hardwood model HWKVR": how messages name a model.
QString ModelTitle(std::string_view modelName);

}  // namespace kvr
