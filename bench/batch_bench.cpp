// Times a batch run of 1025 stands, half softwood and half hardwood, all with thinnings, from
// the start of the run to the report saved and closed, as a text and as an HTML report. The
// real models run from a temporary program folder. While the run lasts, a 10 ms timer of the
// window's event loop records the longest time the loop did not answer, and the progress bars
// record the values they pass through.
//
// Usage: batch_bench [program folder with SWKVR and HWKVR] [number of stands]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batch_run_host.h"
#include "batch_sequences.h"
#include "report_stamp.h"
#include "shell_and_wait.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString models = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KVR_PROGRAM_DIR);
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1025;

    QTemporaryDir folder;
    for (const char* model : {"SWKVR", "HWKVR"}) {
        if (!folder.isValid() || !QFile::copy(models + "/" + model, folder.filePath(model))) {
            std::fprintf(stderr, "cannot copy %s/%s into a temporary folder\n", qPrintable(models), model);
            return 1;
        }
    }
    kvr::QtProgramLauncher launcher;
    kvr::ScopedServices realLauncher({.launcher = &launcher});

    std::vector<std::string> sequences;
    for (int i = 0; i < count; ++i) {
        const std::string label = i % 3 == 0 ? "" : std::to_string(i);
        sequences.push_back(i % 2 == 0 ? kvr::test::ThinnedRedSpruce(label) : kvr::test::ThinnedSugarMaple(label));
    }

    QProgressBar soft;
    QProgressBar hard;
    QProgressBar total;
    soft.setMaximum(kvr::kWoodBarMax);
    hard.setMaximum(kvr::kWoodBarMax);
    total.setMaximum(kvr::kTotalBarMax);

    int failures = 0;
    for (const bool html : {false, true}) {
        soft.setValue(0);
        hard.setValue(0);
        total.setValue(0);
        std::vector<int> totals;
        QObject::connect(&total, &QProgressBar::valueChanged, &total, [&](int v) { totals.push_back(v); });

        QElapsedTimer sinceTick;
        qint64 longestGap = 0;
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, sinceTick.restart());
            ++ticks;
        });

        kvr::BatchRunRequest request;
        request.sequences = sequences;
        request.reportPath = QFile::encodeName(folder.filePath(html ? "report.html" : "report.txt")).toStdString();
        request.html = html;
        request.loadedSpeciesTable = "Softwood";
        request.stamp = kvr::TodayReportStamp();

        QElapsedTimer timer;
        timer.start();
        sinceTick.start();
        ticker.start();
        kvr::BatchRunResult result;
        {
            kvr::ModelRunService service(folder.path());
            const kvr::ModelRunHold hold;
            kvr::ServiceBatchHost host(service, hold, {&soft, &hard, &total}, [] { return true; });
            result = kvr::RunBatch(request, host);
        }
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        ticker.stop();
        longestGap = std::max(longestGap, sinceTick.elapsed());
        QObject::disconnect(&total, &QProgressBar::valueChanged, nullptr, nullptr);

        if (result.end != kvr::BatchRunEnd::Completed) {
            std::fprintf(stderr, "the batch run failed: %s\n", result.message.c_str());
            ++failures;
            continue;
        }
        std::string bars;
        for (int v : totals) bars += " " + std::to_string(v);
        std::printf("%-4s %d stands: %.0f ms, report %lld bytes; event loop answered %d times, "
                    "longest gap %lld ms; total bar:%s\n",
                    html ? "HTML" : "text", count, ms,
                    static_cast<long long>(QFile(QString::fromStdString(request.reportPath)).size()), ticks,
                    static_cast<long long>(longestGap), bars.c_str());
    }
    return failures ? 1 : 0;
}
