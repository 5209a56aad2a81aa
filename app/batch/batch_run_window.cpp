#include "batch_run_window.h"

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "batch_panel.h"
#include "batch_paths.h"
#include "batch_run_host.h"
#include "latin1_text.h"
#include "main_window_link.h"
#include "model_run.h"
#include "report_stamp.h"
#include "report_target.h"
#include "services.h"

namespace kvr {
namespace {

constexpr const char* kBrowserNotFoundText = "Could not find associated Browser";
constexpr const char* kBrowserNotFoundTitle = "Browser Not Found";
constexpr const char* kUrlFailedText = "Web Page not Opened";
constexpr const char* kUrlFailedTitle = "URL Failed";
constexpr const char* kNoOutputText = "Please select an output file. ";
constexpr const char* kReportIsBatchFileText =
    "The report path %1 is the batch file itself: the report would replace its sequences. "
    "Choose another report path before starting the run.";
constexpr const char* kControlInReportText =
    "The report path %1 holds a line break or another control character: "
    "choose another report path before starting the run.";
constexpr const char* kReplaceOtherFileQuestion =
    "The file %1 is not a batch report.  Do you wish to replace it with the report of this batch run?";

void Tell(QWidget* parent, const QString& text, const QString& title, MessageIcon icon) {
    ShowMessage(parent, {text, title, icon, MessageButtons::Ok});
}

void TellEnd(BatchPanel& panel, const BatchRunResult& result, const QString& reportPath) {
    switch (result.end) {
        case BatchRunEnd::Completed:
            if (!result.notSimulated.empty()) {
                Tell(&panel, FromLatin1Text(NotSimulatedMessage(result.notSimulated, result.plotNums.size())),
                     QString::fromLatin1(kNotSimulatedTitle), MessageIcon::Exclamation);
            }
            return;
        case BatchRunEnd::InputError:
            Tell(&panel, FromLatin1Text(result.message), QString::fromLatin1(kBatchInputErrorTitle),
                 MessageIcon::Exclamation);
            return;
        case BatchRunEnd::ModelError:
            Tell(&panel, QString::fromStdString(result.message), {}, MessageIcon::Exclamation);
            return;
        case BatchRunEnd::FileError:
            // The path as the box shows it, whatever its characters.
            Tell(&panel, QString::fromLatin1(BatchFileErrorMessage("")) + reportPath, {}, MessageIcon::None);
            return;
        case BatchRunEnd::OtherError:
            Tell(&panel, FromLatin1Text(result.message), {}, MessageIcon::None);
            return;
    }
}

// The text editor is not waited for: it opens once the run has returned.
void OpenReport(BatchPanel& panel, const QString& path, bool html) {
    if (!html) {
        QTimer::singleShot(0, &panel, [panel = QPointer<BatchPanel>(&panel), path] {
            QString error;
            if (CurrentServices().editor->EditAndWait(path, &error) == EditResult::Failed && panel) {
                Tell(panel, error, {}, MessageIcon::Exclamation);
            }
        });
        return;
    }
    switch (CurrentServices().urls->Open(QUrl::fromLocalFile(path))) {
        case UrlOpenResult::Opened:
            return;
        case UrlOpenResult::NoBrowser:
            Tell(&panel, kBrowserNotFoundText, kBrowserNotFoundTitle, MessageIcon::Exclamation);
            return;
        case UrlOpenResult::NotAllowed:
        case UrlOpenResult::Failed:
            Tell(&panel, kUrlFailedText, kUrlFailedTitle, MessageIcon::Exclamation);
            return;
    }
}

// The report goes neither over the batch file nor, unless the user says so, over a file that
// is not an earlier batch report. False, with the reason shown, when the run must not start;
// nothing has been written then.
bool ReportMayBeWritten(BatchPanel& panel, const QString& report) {
    // Autorun comes without Start's checks: a placeholder or a folder is no report path.
    if (!IsValidFileName(report.toStdString())) {
        Tell(&panel, QString::fromLatin1(kNoOutputText), {}, MessageIcon::None);
        return false;
    }
    if (ReportPathHoldsControl(report)) {
        Tell(&panel, QString::fromLatin1(kControlInReportText).arg(report), QString::fromLatin1(kBatchInputErrorTitle),
             MessageIcon::Exclamation);
        return false;
    }
    const std::vector<std::string> batchFiles = {QFile::encodeName(panel.InputPath()).toStdString(),
                                                 panel.state.BatchSavePath};
    switch (ReportTargetOf(QFile::encodeName(report).toStdString(), batchFiles)) {
        case ReportTarget::NewFile:
        case ReportTarget::BatchReport:
            return true;
        case ReportTarget::BatchFile:
            Tell(&panel, QString::fromLatin1(kReportIsBatchFileText).arg(report),
                 QString::fromLatin1(kBatchInputErrorTitle), MessageIcon::Exclamation);
            return false;
        case ReportTarget::OtherFile:
            return ShowMessage(&panel, {QString::fromLatin1(kReplaceOtherFileQuestion).arg(report), {},
                                        MessageIcon::Question, MessageButtons::YesNo}) == MessageAnswer::Yes;
    }
    return false;
}

// The file and start controls, and whatever edits the list (the list, its buttons, the
// plot-label editor), stay locked while the batch runs, so the report's plots are those of the
// list when the run started.
void SetControlsEnabled(BatchPanel& panel, bool enabled) {
    panel.SetBatchControlsEnabled(enabled);
    panel.Batch_Sequence->setEnabled(enabled);
}

// `reportPath` is the path that was checked: a path typed while the run waits does not reach it.
void RunWhenIdle(BatchPanel& panel, const QString& programFolder, const QString& reportPath) {
    panel.CancelWaitingRun = nullptr;
    auto hold = std::make_unique<ModelRunHold>(programFolder);
    // A lock name in the folder that cannot serve is not waited for: the run reports it.
    if (!hold->granted() && hold->problem().isEmpty()) {
        // The run waits for the model run in progress, in this program or in another program
        // in the same folder. The list and the start controls are locked from now on, as for
        // the run itself: the run is of the list as it was when it was asked for, and a
        // second Start cannot queue a second run. Cancel stays: it gives the waiting run up,
        // since another program's batch may take long.
        SetControlsEnabled(panel, false);
        panel.Cancel_Btn_Bat->setEnabled(true);
        const QMetaObject::Connection waiting = QObject::connect(
            &ModelRunGate::Instance(), &ModelRunGate::idle, &panel,
            [&panel, programFolder, reportPath] { RunWhenIdle(panel, programFolder, reportPath); },
            Qt::SingleShotConnection);
        panel.CancelWaitingRun = [&panel, waiting] {
            QObject::disconnect(waiting);
            ModelRunGate::Instance().GiveUpWait();
            SetControlsEnabled(panel, true);
        };
        return;
    }
    BatchRunRequest request;
    request.sequences = panel.state.Sequences();
    request.reportPath = QFile::encodeName(reportPath).toStdString();
    request.html = panel.batchHTML->value();
    request.loadedSpeciesTable = LoadedSpeciesTable();
    request.stamp = TodayReportStamp();
    request.advancedMode = panel.AdvancedMode();

    SetControlsEnabled(panel, false);
    BatchRunResult result;
    {
        ModelRunService service(programFolder);
        ServiceBatchHost host(service, *hold, {panel.SwdProg, panel.HwdProg, panel.TotalProg},
                              [&panel] { return panel.Gridlines(); });
        result = RunBatch(request, host);
    }
    hold.reset();

    if (result.plotNums.size() == request.sequences.size()) {
        for (std::size_t i = 0; i < result.plotNums.size(); ++i) {
            panel.state.PlotNums[i] = result.plotNums[i];
            panel.state.WoodTypes[i] = result.woodTypes[i];
        }
    }
    if (result.speciesTable != request.loadedSpeciesTable) LoadSpeciesTables(result.speciesTable);

    // The main window closed while the models ran: the program is ending, and the model's
    // wait was cut off for it. Nothing is shown over a window that is gone.
    const bool ending = !panel.window()->isVisible();
    if (!ending) TellEnd(panel, result, reportPath);
    SetControlsEnabled(panel, true);
    if (!ending && result.end == BatchRunEnd::Completed) OpenReport(panel, reportPath, request.html);
}

void RunReportChecked(BatchPanel& panel, const QString& programFolder) {
    const QString report = panel.batch_out->text();
    if (ReportMayBeWritten(panel, report)) RunWhenIdle(panel, programFolder, report);
}

}  // namespace

void RunBatchOnPanel(BatchPanel& panel, const QString& programFolder) {
    // A batch file named on the command line is loaded before the main window is shown: its
    // autorun starts once the window is on the screen, so its messages have a window to
    // stand over and the bars can be seen moving.
    if (!panel.window()->isVisible()) {
        QTimer::singleShot(0, &panel, [&panel, programFolder] { RunReportChecked(panel, programFolder); });
        return;
    }
    RunReportChecked(panel, programFolder);
}

void ConnectBatchRunner(BatchPanel& panel) {
    panel.RunBatch = [](BatchPanel& p) { RunBatchOnPanel(p); };
}

}  // namespace kvr
