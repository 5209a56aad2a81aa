#pragma once

// Running a growth model: write the exchange files, empty the output file, run the model
// through the run script, check that it started and ended with status 0, and read its output.
// One model run at a time in the whole program, kept by one gate: a run asked for while the
// gate is held (from a handler that runs during the wait) is refused as busy, and the caller
// decides what to do about it; the gate's idle signal says when to try again.

#include "services.h"

#include <QObject>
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

// The program's one model-run gate. A single run, a pre-run or a batch run holds it for as long
// as it needs the exchange files; a batch holds it across both of its model runs.
class ModelRunGate : public QObject {
    Q_OBJECT
public:
    static ModelRunGate& Instance();

    bool IsIdle() const { return !held_; }

signals:
    // The gate has been released. Delivered from the event loop after the handler that
    // released it has returned, so work started from here never nests in the run that
    // ended; it is not sent when the gate has been taken again meanwhile.
    void idle();

private:
    friend class ModelRunHold;
    ModelRunGate() = default;
    bool Take();
    void Release();

    bool held_ = false;
};

// One hold of the gate for the lifetime of this object, granted when the gate was idle.
class ModelRunHold {
public:
    ModelRunHold();
    ~ModelRunHold();
    ModelRunHold(const ModelRunHold&) = delete;
    ModelRunHold& operator=(const ModelRunHold&) = delete;

    bool granted() const { return granted_; }

private:
    bool granted_ = false;
};

class ModelRunService {
public:
    // `programFolder` holds the models and the exchange files; empty means the program folder.
    // The model must be an executable file there (tests may use a script).
    explicit ModelRunService(QString programFolder = {});

    // Takes the gate for this one run; Busy when it is held.
    ModelRunResult Run(const ModelRunRequest& request);
    // Runs under a hold the caller took (a batch); Busy when that hold was not granted.
    ModelRunResult Run(const ModelRunRequest& request, const ModelRunHold& hold);

    // Whether the gate is held anywhere in the program.
    static bool IsBusy();

    const QString& programFolder() const { return programFolder_; }

private:
    QString programFolder_;
};

// "The softwood model SWKVR", "The hardwood model HWKVR": how messages name a model.
QString ModelTitle(std::string_view modelName);

}  // namespace kvr
