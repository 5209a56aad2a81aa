#include "model_run.h"

#include "exchange_files.h"
#include "file_bytes.h"
#include "program_folder.h"
#include "shell_and_wait.h"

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

}  // namespace

ModelRunGate& ModelRunGate::Instance() {
    static ModelRunGate* gate = new ModelRunGate;  // lives as long as the program
    return *gate;
}

bool ModelRunGate::Take() {
    if (held_) return false;
    held_ = true;
    return true;
}

void ModelRunGate::Release() {
    held_ = false;
    QMetaObject::invokeMethod(
        this, [this] { if (!held_) emit idle(); }, Qt::QueuedConnection);
}

ModelRunHold::ModelRunHold() : granted_(ModelRunGate::Instance().Take()) {}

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

ModelRunResult ModelRunService::Run(const ModelRunRequest& request) {
    const ModelRunHold hold;
    return Run(request, hold);
}

ModelRunResult ModelRunService::Run(const ModelRunRequest& request, const ModelRunHold& hold) {
    if (!hold.granted()) {
        ModelRunResult busy;
        busy.status = ModelRunStatus::Busy;
        busy.message = "A model run is already in progress.";
        return busy;
    }
    const QString title = ModelTitle(request.modelName);

    const std::string folder = QFile::encodeName(programFolder_).toStdString();
    const std::string pathsPath = ExchangePath(folder, kPathsFileName);
    const std::string inputPath = ExchangePath(folder, request.inputFileName);
    const std::string outputPath = ExchangePath(folder, request.outputFileName);
    const std::string scriptPath = ExchangePath(folder, kRunScriptName);
    const std::string modelPath = ExchangePath(folder, request.modelName);
    if (HasControlCharacter(folder)) {
        return Failure(title + " cannot be run from this folder: its name holds a line break or "
                               "another control character, which the model cannot read in a "
                               "path. Move the program to a folder whose name has none.");
    }
    for (const std::string* path : {&pathsPath, &inputPath, &outputPath, &scriptPath}) {
        if (path->size() > kMaxExchangePathBytes) {
            return Failure(title + " cannot be run from this folder: the path " + Quoted(*path) +
                           " is longer than 255 bytes. Move the program to a folder with "
                           "a shorter path.");
        }
    }
    const QFileInfo model(QFile::decodeName(modelPath.c_str()));
    if (!model.isFile() || !model.isExecutable()) {
        return Failure(title + " could not be started: " + Quoted(modelPath) +
                       " was not found or is not a program.");
    }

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
    return result;
}

}  // namespace kvr
