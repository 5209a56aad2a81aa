/*
 * ServiceBatchHost carries out the batch runner's requests inside the program: it checks every
 * exchange file and writes a model input file, runs each model hidden through the model-run
 * service under the hold it was given, probes and saves the report, and reads and sets the panel's
 * three progress bars. It counts the models started, and KeepAnswering lets pending events run
 * only once 20 ms have passed since they last ran, timed from construction.
 */
#include "batch_run_host.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "exchange_files.h"
#include "file_bytes.h"

namespace kvr {
namespace {

// Longer than this without answering its events, a window starts to feel stuck.
constexpr qint64 kAnswerEveryMs = 20;

// Turns path bytes back into a QString with the platform's file-name decoding, the reverse of the
// QFile::encodeName used for the folder.
QString Path(const std::string& bytes) { return QFile::decodeName(bytes.c_str()); }

// A caller that passes no error slot gets no text; the false result still tells of the failure.
void Tell(std::string* error, const QString& why) {
    if (error) *error = why.toStdString();
}

}  // namespace

ServiceBatchHost::ServiceBatchHost(ModelRunService& service, const ModelRunHold& hold,
                                   BatchBars bars, std::function<bool()> gridlines)
    : service_(service), hold_(hold), bars_(std::move(bars)), gridlines_(std::move(gridlines)) {
    // Started here, so a KeepAnswering call within the first 20 ms processes nothing.
    sinceAnswered_.start();
}

bool ServiceBatchHost::WriteInputFile(std::string_view name, std::string_view bytes,
                                      std::string* error) {
    const std::string folder = QFile::encodeName(service_.programFolder()).toStdString();
    const QString path = Path(ExchangePath(folder, name));
    // Every file the batch exchanges with the models is looked at before the first is written,
    // so that one that cannot serve ends the run before any model has run.
    for (std::string_view exchanged : {kSoftInputName, kHardInputName, kSoftOutputName, kHardOutputName,
                                       kPathsFileName, kRunScriptName}) {
        // The check runs again on every call, so a file that stops serving between two models also
        // ends the run before its input is written.
        if (const QString problem = ExchangeFileProblem(service_.programFolder(), exchanged); !problem.isEmpty()) {
            Tell(error, "The batch cannot be run: " + problem);
            return false;
        }
    }
    QString why;
    const bool saved = SaveFileBytes(path, bytes, &why);
    if (!saved) Tell(error, "The model input file \"" + path + "\" could not be written: " + why);
    return saved;
}

BatchModelOutcome ServiceBatchHost::RunModel(std::string_view modelName, std::string_view inputName,
                                             std::string_view outputName, std::string_view inputText) {
    ModelRunRequest request;
    request.modelName = std::string(modelName);
    request.inputFileName = std::string(inputName);
    request.outputFileName = std::string(outputName);
    request.inputText = std::string(inputText);
    request.mode = WindowMode::Hidden;
    // Counted before the run, so a model that fails or is cut off still counts as started.
    ++modelStarts_;
    ModelRunResult result = service_.Run(request, hold_);
    BatchModelOutcome outcome;
    // Output, console and message are passed on whether or not the run completed.
    outcome.ok = result.completed();
    outcome.output = std::move(result.output);
    outcome.console = std::move(result.console);
    outcome.failureMessage = result.message.toStdString();  // UTF-8: it may name a folder
    return outcome;
}

bool ServiceBatchHost::CanWriteReport(const std::string& path, std::string* error) {
    // Opening a save file creates its temporary file beside the report; cancelling leaves
    // an existing report as it was.
    QSaveFile probe(Path(path));
    if (!probe.open(QIODevice::WriteOnly)) {
        Tell(error, probe.errorString());
        return false;
    }
    probe.cancelWriting();
    return true;
}

bool ServiceBatchHost::SaveReport(const std::string& path, std::string_view bytes, std::string* error) {
    QString why;
    const bool saved = SaveFileBytes(Path(path), bytes, &why);
    if (!saved) Tell(error, why);
    return saved;
}

QProgressBar* ServiceBatchHost::Bar(BatchBar bar) const {
    switch (bar) {
        case BatchBar::Softwood: return bars_.softwood;
        case BatchBar::Hardwood: return bars_.hardwood;
        case BatchBar::Total: return bars_.total;
    }
    // Reached only for a value outside the three named bars.
    return nullptr;
}

int ServiceBatchHost::BarValue(BatchBar bar) const {
    const QProgressBar* progress = Bar(bar);
    // A bar deleted meanwhile reads 0; a reset bar's value is minimum()-1, raised here to minimum,
    // so 0..100 after reset gives 0, not -1.
    return progress ? std::max(progress->value(), progress->minimum()) : 0;
}

void ServiceBatchHost::SetBar(BatchBar bar, int value) {
    // A bar the QPointer has lost is left alone.
    if (QProgressBar* progress = Bar(bar)) progress->setValue(value);
}

// No gridlines function means no gridlines.
bool ServiceBatchHost::Gridlines() const { return gridlines_ && gridlines_(); }

void ServiceBatchHost::KeepAnswering() {
    if (sinceAnswered_.elapsed() < kAnswerEveryMs) return;
    // Lets waiting events such as repaints and clicks run between model steps.
    QCoreApplication::processEvents();
    sinceAnswered_.restart();
}

}  // namespace kvr
