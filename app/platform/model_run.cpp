#include "model_run.h"

#include "exchange_files.h"
#include "file_bytes.h"
#include "program_folder.h"
#include "shell_and_wait.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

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

// QLockFile takes a lock file over only when the program it names has ended, so a file that
// names no program (empty or cut short: its program died while writing it, or it was copied)
// or one naming a program number in use again (this very program, started afresh after a
// crash) would keep every program in the folder waiting for ever. A program makes its lock
// file, writes its name into it and locks it at once, and keeps it locked while it holds the
// folder, so a lock file some seconds old that no program keeps locked is no one's: QLockFile
// removes it only then, never from under a program that holds it.
bool OldEnoughToBeLocked(const QLockFile& lock) {
    const QFileInfo file(lock.fileName());
    return file.exists() && file.lastModified().secsTo(QDateTime::currentDateTime()) >= 5;
}

}  // namespace

// How often a program that waits for another program's model run looks whether it has ended.
constexpr int kWatchMilliseconds = 100;

ModelRunGate& ModelRunGate::Instance() {
    static ModelRunGate* gate = new ModelRunGate;  // lives as long as the program
    return *gate;
}

ModelRunGate::ModelRunGate() : watch_(new QTimer(this)) {
    watch_->setInterval(kWatchMilliseconds);
    connect(watch_, &QTimer::timeout, this, &ModelRunGate::WatchFolder);
    // The lock is given back when the program ends, even during a run whose wait was cut off.
    qAddPostRoutine([] { Instance().folderLock_.reset(); });
}

bool ModelRunGate::IsIdle(const QString& programFolder) {
    if (held_) return false;
    const QString folder = programFolder.isEmpty() ? ProgramFolder() : programFolder;
    // No lock file, no run: a look makes none, so looking never keeps another program out.
    if (!QFile::exists(folder + "/" + kModelRunLockName)) return true;
    if (!LockFolder(folder)) return false;
    folderLock_.reset();  // it was left by a program that ended, or has just been given back
    return true;
}

bool ModelRunGate::OtherProgramRuns() const { return watch_->isActive(); }

ModelRunGate::TakeResult ModelRunGate::Take(const QString& programFolder) {
    if (held_) return TakeResult::HeldHere;
    if (!LockFolder(programFolder.isEmpty() ? ProgramFolder() : programFolder)) {
        return TakeResult::HeldElsewhere;
    }
    held_ = true;
    return TakeResult::Granted;
}

void ModelRunGate::Release() {
    held_ = false;
    folderLock_.reset();
    QMetaObject::invokeMethod(
        this, [this] { if (!held_) emit idle(); }, Qt::QueuedConnection);
}

bool ModelRunGate::LockFolder(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + "/" + kModelRunLockName);
    // A lock is stale only when the program that holds it has ended: a batch may run for
    // minutes, and age says nothing about it.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        folderLock_ = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError && OldEnoughToBeLocked(*lock) && lock->removeStaleLockFile() &&
        lock->tryLock(0)) {
        folderLock_ = std::move(lock);
        return true;
    }
    if (lock->error() == QLockFile::LockFailedError) {
        watchedFolder_ = folder;
        if (!watch_->isActive()) {
            watch_->start();
            emit otherProgramRuns(true);
        }
        return false;
    }
    // No lock can be made in the folder (it cannot be written, or the disk is full), so no
    // exchange file can be written there either: the run goes ahead and reports that.
    return true;
}

void ModelRunGate::WatchFolder() {
    // A run of this program tells its own end; the folder is looked at again once it has.
    if (held_) return;
    if (!IsIdle(watchedFolder_)) return;
    watch_->stop();
    emit otherProgramRuns(false);
    emit idle();
}

ModelRunHold::ModelRunHold(const QString& programFolder) {
    switch (ModelRunGate::Instance().Take(programFolder)) {
        case ModelRunGate::TakeResult::Granted:
            granted_ = true;
            break;
        case ModelRunGate::TakeResult::HeldHere:
            break;
        case ModelRunGate::TakeResult::HeldElsewhere:
            heldElsewhere_ = true;
            break;
    }
}

ModelRunHold::~ModelRunHold() {
    if (granted_) ModelRunGate::Instance().Release();
}

QString ModelTitle(std::string_view modelName) {
    const QString name = QString::fromLatin1(modelName.data(), static_cast<qsizetype>(modelName.size()));
    if (modelName == kSoftwoodModelName) return "The softwood model " + name;
    if (modelName == kHardwoodModelName) return "The hardwood model " + name;
    return "The model " + name;
}

ModelRunService::ModelRunService(QString programFolder)
    : programFolder_(programFolder.isEmpty() ? ProgramFolder() : std::move(programFolder)) {}

bool ModelRunService::IsBusy() { return !ModelRunGate::Instance().IsIdle(); }

bool ModelRunService::Busy() const { return !ModelRunGate::Instance().IsIdle(programFolder_); }

ModelRunResult ModelRunService::Run(const ModelRunRequest& request) {
    // A run that cannot start never takes the folder's lock, so it never keeps another
    // program in the folder waiting.
    if (ModelRunGate::Instance().IsIdle()) {
        if (std::optional<ModelRunResult> refused = Refusal(request)) return std::move(*refused);
    }
    const ModelRunHold hold(programFolder_);
    return Run(request, hold);
}

std::optional<ModelRunResult> ModelRunService::Refusal(const ModelRunRequest& request) const {
    const QString title = ModelTitle(request.modelName);
    const std::string folder = QFile::encodeName(programFolder_).toStdString();
    if (HasControlCharacter(folder)) {
        return Failure(title + " cannot be run from this folder: its name holds a line break or "
                               "another control character, which the model cannot read in a "
                               "path. Move the program to a folder whose name has none.");
    }
    for (std::string_view name : {kPathsFileName, std::string_view(request.inputFileName),
                                  std::string_view(request.outputFileName), kRunScriptName}) {
        const std::string path = ExchangePath(folder, name);
        if (path.size() > kMaxExchangePathBytes) {
            return Failure(title + " cannot be run from this folder: the path " + Quoted(path) +
                           " is longer than 255 bytes. Move the program to a folder with "
                           "a shorter path.");
        }
    }
    const std::string modelPath = ExchangePath(folder, request.modelName);
    const QFileInfo model(QFile::decodeName(modelPath.c_str()));
    if (!model.isFile() || !model.isExecutable()) {
        return Failure(title + " could not be started: " + Quoted(modelPath) +
                       " was not found or is not a program.");
    }
    return std::nullopt;
}

ModelRunResult ModelRunService::Run(const ModelRunRequest& request, const ModelRunHold& hold) {
    if (!hold.granted()) {
        ModelRunResult busy;
        busy.status = ModelRunStatus::Busy;
        busy.message = hold.heldElsewhere()
                           ? QStringLiteral("Another KVR in this folder is running a model.")
                           : QStringLiteral("A model run is already in progress.");
        return busy;
    }
    if (std::optional<ModelRunResult> refused = Refusal(request)) return std::move(*refused);
    const QString title = ModelTitle(request.modelName);
    const std::string folder = QFile::encodeName(programFolder_).toStdString();
    const std::string pathsPath = ExchangePath(folder, kPathsFileName);
    const std::string inputPath = ExchangePath(folder, request.inputFileName);
    const std::string outputPath = ExchangePath(folder, request.outputFileName);
    const std::string scriptPath = ExchangePath(folder, kRunScriptName);

    QString error;
    if (!WriteFile(inputPath, request.inputText, &error) ||
        !WriteFile(pathsPath, PathsFileText(inputPath, outputPath), &error) ||
        !WriteFile(scriptPath, RunScriptText(folder, request.modelName), &error)) {
        return Failure(title + " could not be started. " + error);
    }
    // An output left by an earlier run must never pass for this run's.
    QFile output(QFile::decodeName(outputPath.c_str()));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return Failure(title + " could not be started: the output file " + Quoted(outputPath) +
                       " could not be emptied (" + output.errorString() + ").");
    }
    output.close();

    ProgramCommand command;
    command.program = "/bin/sh";
    command.arguments = {QFile::decodeName(scriptPath.c_str())};
    command.workingDirectory = programFolder_;
    const WaitResult wait = ShellAndWait(command, request.mode);
    if (!wait.started) return Failure(title + " could not be started: " + wait.error);
    if (wait.crashed) return Failure(title + " failed: it ended abnormally. No results were produced.");
    if (!wait.finished) return Failure(title + " did not finish: " + wait.error);
    if (wait.exitCode != 0) {
        return Failure(title + " failed (exit status " + QString::number(wait.exitCode) +
                       "). No results were produced.");
    }

    QString why;
    std::optional<std::string> bytes = ReadFileBytes(output.fileName(), &why);
    if (!bytes) {
        return Failure(title + " ended, but its output file " + Quoted(outputPath) +
                       " could not be read (" + why + ").");
    }
    ModelRunResult result;
    result.status = ModelRunStatus::Completed;
    result.output = std::move(*bytes);
    result.console = wait.console;
    return result;
}

}  // namespace kvr
