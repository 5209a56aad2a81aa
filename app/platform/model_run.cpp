/*
 * Runs a model program in a program folder under a lock that keeps KVR programs in the same folder
 * from running models at once. ModelRunGate, one object for the whole program, tracks whether this
 * program holds the folder's lock. While another program holds it, the gate polls the folder with
 * a timer and emits otherProgramRuns and idle. ModelRunHold takes the lock for the span of a scope
 * and gives it back when destroyed. ModelRunService::Run refuses requests that cannot start, takes
 * a hold, writes the input, paths and script files, empties the output file, runs the script with
 * /bin/sh and waits, then reads the output.
 */
#include "model_run.h"

#include "exchange_files.h"
#include "file_bytes.h"
#include "plain_file.h"
#include "program_folder.h"
#include "shell_and_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {

namespace {

QString Quoted(const std::string& path) { return "\"" + QFile::decodeName(path.c_str()) + "\""; }

bool WriteFile(const std::string& path, const std::string& bytes, QString* error) {
    QString why;
    if (SaveFileBytes(QFile::decodeName(path.c_str()), bytes, &why)) return true;
    *error = "The model exchange file " + Quoted(path) + " could not be written: " + why;
    return false;
}

ModelRunResult Failure(QString message) {
    ModelRunResult result;
    result.status = ModelRunStatus::Failed;
    result.message = std::move(message);
    return result;
}

}  // namespace

// How often a program that waits for another program's model run looks whether it has ended.
constexpr int kWatchMilliseconds = 100;

ModelRunGate& ModelRunGate::Instance() {
    // Never deleted, so a hold's destructor that calls Release still finds the gate, however late
    // it runs.
    static ModelRunGate* gate = new ModelRunGate;  // lives as long as the program
    return *gate;
}

ModelRunGate::ModelRunGate() : watch_(new QTimer(this)) {
    watch_->setInterval(kWatchMilliseconds);
    connect(watch_, &QTimer::timeout, this, &ModelRunGate::WatchFolder);
}

namespace {

std::string FolderBytes(const QString& programFolder) {
    // An empty folder means the program's own folder; the result is in the file system's encoding,
    // as the lock functions take it.
    return QFile::encodeName(programFolder.isEmpty() ? ProgramFolder() : programFolder).toStdString();
}

}  // namespace

bool ModelRunGate::IsIdle(const QString& programFolder) const {
    // Idle needs both: no hold by this program and no lock of the folder by another program.
    return !held_ && !FolderLockedElsewhere(FolderBytes(programFolder));
}

bool ModelRunGate::MustWait(const QString& programFolder) {
    // While the watch runs, another program was found holding the folder and has not been
    // seen to give it up: the wait goes on until the watch says the folder is free.
    if (held_ || watch_->isActive()) return true;
    if (!FolderLockedElsewhere(FolderBytes(programFolder))) return false;
    // From here on, MustWait answers true without asking the folder again, until WatchFolder sees
    // the lock given up or GiveUpWait stops the watch.
    Watch(programFolder);
    return true;
}

bool ModelRunGate::OtherProgramRuns() const { return watch_->isActive(); }

ModelRunGate::TakeResult ModelRunGate::Take(const QString& programFolder, QString& problem) {
    // A nested Take gets neither the lock nor a problem, so its ModelRunHold is not granted and
    // releases nothing.
    if (held_) return TakeResult::HeldHere;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const FolderLockAttempt lock = LockFolder(FolderBytes(programFolder), QFile::encodeName(program).toStdString());
    switch (lock.outcome) {
        case FolderLockAttempt::Outcome::Held:
            held_ = true;
            folderLock_ = lock.held;
            return TakeResult::Granted;
        case FolderLockAttempt::Outcome::HeldElsewhere:
            // A lost race for the lock starts the watch too, so idle() follows once the other
            // program lets go.
            Watch(programFolder);
            return TakeResult::HeldElsewhere;
        case FolderLockAttempt::Outcome::Refused:
            problem = QFile::decodeName(lock.problem.c_str());
            return TakeResult::Refused;
    }
    // Reached only for a value outside the enum; it is treated as a refusal with no problem text.
    return TakeResult::Refused;
}

void ModelRunGate::Release() {
    held_ = false;
    UnlockFolder(folderLock_);
    QMetaObject::invokeMethod(
        this, [this] { if (!held_) emit idle(); }, Qt::QueuedConnection);
}

void ModelRunGate::Watch(const QString& folder) {
    watchedFolder_ = folder;
    // A second Watch only changes the folder that is polled; otherProgramRuns(true) goes out once,
    // when the watch starts.
    if (!watch_->isActive()) {
        watch_->start();
        emit otherProgramRuns(true);
    }
}

void ModelRunGate::GiveUpWait() {
    // Without an active watch there was no wait to give up, so no signal is sent.
    if (!watch_->isActive()) return;
    watch_->stop();
    emit otherProgramRuns(false);
    QMetaObject::invokeMethod(
        this, [this] { if (!held_) emit idle(); }, Qt::QueuedConnection);
}

void ModelRunGate::WatchFolder() {
    // A run of this program tells its own end; the folder is looked at again once it has.
    if (held_) return;
    // Still held elsewhere: the timer fires again after 100 ms.
    if (FolderLockedElsewhere(FolderBytes(watchedFolder_))) return;
    watch_->stop();
    emit otherProgramRuns(false);
    emit idle();
}

ModelRunHold::ModelRunHold(const QString& programFolder) {
    // Only Granted makes the hold responsible for releasing; HeldHere and Refused leave all flags
    // false, and Refused fills problem_.
    switch (ModelRunGate::Instance().Take(programFolder, problem_)) {
        case ModelRunGate::TakeResult::Granted:
            granted_ = true;
            break;
        case ModelRunGate::TakeResult::HeldHere:
            break;
        case ModelRunGate::TakeResult::HeldElsewhere:
            heldElsewhere_ = true;
            break;
        case ModelRunGate::TakeResult::Refused:
            break;
    }
}

ModelRunHold::~ModelRunHold() {
    // A hold that was not granted must not release, since the lock may belong to an outer hold of
    // this program.
    if (granted_) ModelRunGate::Instance().Release();
}

QString ExchangeFileProblem(const QString& programFolder, std::string_view name) {
    const std::string path = ExchangePath(QFile::encodeName(programFolder).toStdString(), name);
    struct stat entry {};
    // A missing name or a plain file is no problem; stat follows links, so a link to a plain file
    // passes.
    if (::stat(path.c_str(), &entry) != 0 || S_ISREG(entry.st_mode)) return {};
    return "the exchange file " + Quoted(path) + " " + QString::fromStdString(NotPlainFileText(entry.st_mode)) +
           ". Remove it and try again.";
}

QString ModelTitle(std::string_view modelName) {
    const QString name = QString::fromLatin1(modelName.data(), static_cast<qsizetype>(modelName.size()));
    // The name is compared byte for byte with the two known models; any other name gets the plain
    // title.
    if (modelName == kSoftwoodModelName) return "The softwood model " + name;
    if (modelName == kHardwoodModelName) return "The hardwood model " + name;
    return "The model " + name;
}

ModelRunService::ModelRunService(QString programFolder)
    : programFolder_(programFolder.isEmpty() ? ProgramFolder() : std::move(programFolder)) {}

// Unlike Busy, this asks without the service's folder.
bool ModelRunService::IsBusy() { return !ModelRunGate::Instance().IsIdle(); }

bool ModelRunService::Busy() const { return !ModelRunGate::Instance().IsIdle(programFolder_); }

bool ModelRunService::MustWait() const { return ModelRunGate::Instance().MustWait(programFolder_); }

ModelRunResult ModelRunService::Run(const ModelRunRequest& request) {
    // A run that cannot start never takes the folder's lock, so it never keeps another
    // program in the folder waiting.
    if (ModelRunGate::Instance().IsIdle()) {
        // While a run is going on, the checks are skipped so that the caller is told Busy rather
        // than about the folder; Run(request, hold) checks again.
        if (std::optional<ModelRunResult> refused = Refusal(request)) return std::move(*refused);
    }
    const ModelRunHold hold(programFolder_);
    return Run(request, hold);
}

std::optional<ModelRunResult> ModelRunService::Refusal(const ModelRunRequest& request) const {
    const QString title = ModelTitle(request.modelName);
    const std::string folder = QFile::encodeName(programFolder_).toStdString();
    // Tested on the encoded bytes, which go into the exchange files as they are.
    if (HasControlCharacter(folder)) {
        return Failure(title + " cannot be run from this folder: its name holds a line break or "
                               "another control character, which the model cannot read in a "
                               "path. Move the program to a folder whose name has none.");
    }
    // The four files a run writes or reads: the paths file, the input, the output and the script.
    for (std::string_view name : {kPathsFileName, std::string_view(request.inputFileName),
                                  std::string_view(request.outputFileName), kRunScriptName}) {
        const std::string path = ExchangePath(folder, name);
        if (path.size() > kMaxExchangePathBytes) {
            return Failure(title + " cannot be run from this folder: the path " + Quoted(path) +
                           " is longer than 255 bytes. Move the program to a folder with "
                           "a shorter path.");
        }
    }
    // A separate loop, so that an over-long path is reported before a name that is not a plain
    // file.
    for (std::string_view name : {kPathsFileName, std::string_view(request.inputFileName),
                                  std::string_view(request.outputFileName), kRunScriptName}) {
        if (const QString problem = ExchangeFileProblem(programFolder_, name); !problem.isEmpty()) {
            return Failure(title + " could not be started: " + problem);
        }
    }
    const std::string modelPath = ExchangePath(folder, request.modelName);
    const QFileInfo model(QFile::decodeName(modelPath.c_str()));
    // isFile follows links, so a link to an executable program is accepted.
    if (!model.isFile() || !model.isExecutable()) {
        return Failure(title + " could not be started: " + Quoted(modelPath) +
                       " was not found or is not a program.");
    }
    return std::nullopt;
}

ModelRunResult ModelRunService::Run(const ModelRunRequest& request, const ModelRunHold& hold) {
    // Only a refused take has a problem; that is reported first, as a start failure.
    if (!hold.problem().isEmpty()) return Failure(ModelTitle(request.modelName) + " could not be started: " + hold.problem());
    if (!hold.granted()) {
        ModelRunResult busy;
        busy.status = ModelRunStatus::Busy;
        // A hold that was neither granted nor held elsewhere is the HeldHere case: this program is
        // already running a model.
        busy.message = hold.heldElsewhere()
                           ? QStringLiteral("Another KVR in this folder is running a model.")
                           : QStringLiteral("A model run is already in progress.");
        return busy;
    }
    // Checked again under the lock, because the first check was skipped while busy and the folder
    // may have changed since.
    if (std::optional<ModelRunResult> refused = Refusal(request)) return std::move(*refused);
    const QString title = ModelTitle(request.modelName);
    const std::string folder = QFile::encodeName(programFolder_).toStdString();
    const std::string pathsPath = ExchangePath(folder, kPathsFileName);
    const std::string inputPath = ExchangePath(folder, request.inputFileName);
    const std::string outputPath = ExchangePath(folder, request.outputFileName);
    const std::string scriptPath = ExchangePath(folder, kRunScriptName);

    QString error;
    // The input is written first, then the paths file and the script; the first failure stops the
    // run, and its message names the file.
    if (!WriteFile(inputPath, request.inputText, &error) ||
        !WriteFile(pathsPath, PathsFileText(inputPath, outputPath), &error) ||
        !WriteFile(scriptPath, RunScriptText(folder, request.modelName), &error)) {
        return Failure(title + " could not be started. " + error);
    }
    // An output left by an earlier run must never pass for this run's. Only a plain file is
    // emptied, without waiting: a pipe put there would hold the program for ever.
    int output = -1;
    std::string why;
    // O_TRUNC empties the file; the descriptor is needed only for that and is closed at once.
    if (OpenPlainFile(outputPath, O_WRONLY | O_CREAT | O_TRUNC, 0666, output, why) != PlainFileOpen::Opened) {
        return Failure(title + " could not be started: the output file " + Quoted(outputPath) +
                       " could not be emptied (" + QString::fromStdString(why) + ").");
    }
    ::close(output);

    ProgramCommand command;
    command.program = "/bin/sh";
    command.arguments = {QFile::decodeName(scriptPath.c_str())};
    command.workingDirectory = programFolder_;
    // The script runs from the program folder, so the model finds its files there.
    const WaitResult wait = ShellAndWait(command, request.mode);
    // Checked in this order: never started, crashed, not finished, then a nonzero exit; only a
    // clean exit reads the output.
    if (!wait.started) return Failure(title + " could not be started: " + wait.error);
    if (wait.crashed) return Failure(title + " failed: it ended abnormally. No results were produced.");
    if (!wait.finished) return Failure(title + " did not finish: " + wait.error);
    if (wait.exitCode != 0) {
        return Failure(title + " failed (exit status " + QString::number(wait.exitCode) +
                       "). No results were produced.");
    }

    ModelRunResult result;
    // The output is read as a plain file, so a file replaced by a pipe while the model ran is
    // reported rather than waited on.
    if (!ReadPlainFile(outputPath, result.output, why)) {
        return Failure(title + " ended, but its output file " + Quoted(outputPath) +
                       " could not be read (" + QString::fromStdString(why) + ").");
    }
    result.status = ModelRunStatus::Completed;
    // The console text is kept only for a completed run; every failure drops it.
    result.console = wait.console;
    return result;
}

}  // namespace kvr
