// Times the treatment pre-run as a person typing a treatment age meets it: from the change of
// the Age1 box to the treatment inputs updated, through writing the exchange files, starting
// SWKVR, reading its table and setting the controls. Runs the real main window offscreen
// against a copy of SWKVR in a temporary program folder.
//
// Usage: prerun_bench [path of SWKVR] [number of pre-runs]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fake_services.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "shell_and_wait.h"
#include "stand_steps.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const QString model = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KVR_PROGRAM_DIR "/SWKVR");
    const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;

    QTemporaryDir folder;
    if (!folder.isValid() || !QFile::copy(model, folder.filePath("SWKVR"))) {
        std::fprintf(stderr, "cannot copy %s into a temporary folder\n", qPrintable(model));
        return 1;
    }
    kvr::FakePlatform fakes;
    kvr::CountingProgramLauncher launcher;  // starts the real model
    kvr::ScopedServices realLauncher({.launcher = &launcher});

    kvr::KvrnSwd& w = kvr::KvrnSwd::Instance();
    kvr::MainWindowRun::Of(w).SetProgramFolder(folder.path());
    w.ResetRunDefinition();
    // A metric natural Red Spruce stand on class 6, stocking 80, rotation 70, thinned by age.
    kvr::test::DefineStandThroughSteps(w, 3, 5, "80", "70");
    w.Step7_T1Age->setValue(true);

    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(count));
    const int startsBefore = launcher.StartsIn(kvr::WindowMode::Hidden);
    for (int i = 0; i < count; ++i) {
        // Ages that keep every treatment box as it is, so each change costs one model run.
        const QString age = QString::number(30 + i % 2);
        QElapsedTimer timer;
        timer.start();
        w.Age1->setText(age);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    const int starts = launcher.StartsIn(kvr::WindowMode::Hidden) - startsBefore;
    if (!fakes.messages.shown.empty()) {
        std::fprintf(stderr, "a pre-run failed: %s\n", qPrintable(fakes.messages.shown.front().text));
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    auto at = [&](double q) { return ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))]; };
    std::printf("pre-run round trip over %d edits (%d model runs): min %.2f ms, median %.2f ms, "
                "90%% %.2f ms, mean %.2f ms, max %.2f ms\n",
                count, starts, ms.front(), at(0.5), at(0.9), sum / static_cast<double>(ms.size()),
                ms.back());
    return 0;
}
