#pragma once

// Running a growth model: write the exchange files, empty the output file, run the model
// through the run script, check that it started and ended with status 0, and read its output.
// One model run at a time in a program folder, kept by one gate: inside the program a flag, and
// across programs started from the same folder a lock file there (the exchange files have fixed
// names, so two programs running models at once would read each other's tables). A run asked
// for while the gate is held (from a handler that runs during the wait, or while another
// program in the folder runs a model) is refused as busy, and the caller decides what to do
// about it; the gate's idle signal says when to try again. The folder's lock is told in
// folder_lock.h.

#include "folder_lock.h"
#include "services.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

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
    std::string console = {};  // what the model wrote to its console (Completed only): its refusals
    bool completed() const { return status == ModelRunStatus::Completed; }
};

// The program's one model-run gate. A single run, a pre-run or a batch run holds it for as long
// as it needs the exchange files; a batch holds it across both of its model runs. A hold also
// takes the program folder's lock, which the system frees when the program ends.
class ModelRunGate : public QObject {
    Q_OBJECT
public:
    static ModelRunGate& Instance();

    // No model run is in progress in this program.
    bool IsIdle() const { return !held_; }
    // No model run is in progress in this program, nor in another program in `programFolder`
    // (empty: the program folder). A look changes nothing: it takes no lock, makes no file,
    // starts no watch and sends no signal; a run that finds the folder taken after all is
    // refused as busy.
    bool IsIdle(const QString& programFolder) const;
    // For a caller that will wait for `idle` when a model run is in progress: whether it must
    // wait. When another program in the folder holds it, the folder is watched until it is
    // free, and `idle` is sent then.
    bool MustWait(const QString& programFolder);
    // Another program in the folder was found running a model and has not yet freed it, and
    // something in this program waits for it.
    bool OtherProgramRuns() const;
    // A caller that waited for `idle` no longer does (the user gave a waiting batch up). The
    // watch of the folder ends and `otherProgramRuns(false)` is sent; `idle` follows from the
    // event loop, so that whatever else waited asks again, and is watched for again while the
    // folder stays held.
    void GiveUpWait();

signals:
    // The gate has been released, or the folder that another program held is free (or a wait
    // was given up: see GiveUpWait). Delivered from the event loop after the handler that
    // released it has returned, so work started from here never nests in the run that ended;
    // it is not sent when the gate has been taken again meanwhile.
    void idle();
    // Another program in the folder runs a model and this one waits for it (true), or the folder
    // is free again (false): a window can say why nothing happens meanwhile.
    void otherProgramRuns(bool runs);

private:
    friend class ModelRunHold;
    ModelRunGate();
    enum class TakeResult { Granted, HeldHere, HeldElsewhere, Refused };
    // Refused: `problem` says why the folder's lock cannot be taken.
    TakeResult Take(const QString& programFolder, QString& problem);
    void Release();
    void Watch(const QString& folder);
    void WatchFolder();

    bool held_ = false;
    HeldFolder folderLock_;  // while held
    QString watchedFolder_;
    QTimer* watch_ = nullptr;
};

// One hold of the gate for the lifetime of this object, granted when no model run was in
// progress in this program nor in another program in `programFolder` (empty: the program
// folder).
class ModelRunHold {
public:
    explicit ModelRunHold(const QString& programFolder);
    ~ModelRunHold();
    ModelRunHold(const ModelRunHold&) = delete;
    ModelRunHold& operator=(const ModelRunHold&) = delete;

    bool granted() const { return granted_; }
    // Refused because another program runs a model in the folder.
    bool heldElsewhere() const { return heldElsewhere_; }
    // Refused because the folder's lock name is not a usable file: why, naming the folder.
    // Waiting would not help.
    const QString& problem() const { return problem_; }

private:
    bool granted_ = false;
    bool heldElsewhere_ = false;
    QString problem_;
};

class ModelRunService {
public:
    // `programFolder` holds the models and the exchange files; empty means the program folder.
    // The model must be an executable file there (tests may use a script).
    explicit ModelRunService(QString programFolder = {});

    // Takes the gate for this one run; Busy when it is held, here or by another program in
    // the folder.
    ModelRunResult Run(const ModelRunRequest& request);
    // Runs under a hold the caller took (a batch); Busy when that hold was not granted.
    ModelRunResult Run(const ModelRunRequest& request, const ModelRunHold& hold);

    // Whether the gate is held anywhere in this program.
    static bool IsBusy();
    // Whether a model runs in this program, or in another program in this service's folder
    // (see ModelRunGate::IsIdle).
    bool Busy() const;
    // The same, for a caller that waits for the gate's idle signal when it is busy (see
    // ModelRunGate::MustWait).
    bool MustWait() const;

    const QString& programFolder() const { return programFolder_; }

private:
    // Why the run cannot start in this folder (a path, the model), before any file is written.
    std::optional<ModelRunResult> Refusal(const ModelRunRequest& request) const;

    QString programFolder_;
};

// Why the exchange file `name` of `programFolder` can be neither written nor read: what stands
// at its name is not a plain file. Empty when nothing stands there, or a plain file.
QString ExchangeFileProblem(const QString& programFolder, std::string_view name);

// "The softwood model SWKVR", "The hardwood model HWKVR": how messages name a model.
QString ModelTitle(std::string_view modelName);

}  // namespace kvr
