// Writes pictures of the main window as a person meets it, for a look at the layout: the
// start, each step of an imperial softwood plantation, step 1 of a hardwood stand and the
// batch panel with a sequence open. Runs the real main window offscreen (dialogs are the
// recording fakes) with copies of the models in a temporary program folder, so that step 7
// shows what the treatment pre-run leaves. Then the README's pictures: the example stand
// examples/red-pine-thinned.kvn at step 7 (example-step7) and its volume chart after Run
// (example-chart).
//
// Usage: window_pictures [folder for the PNG files, made if absent] [program folder]

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

#include "chart_window.h"
#include "fake_services.h"
#include "kvrn_swd.h"
#include "main_window_run.h"
#include "results_window.h"
#include "shell_and_wait.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QString pictures = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("window-pictures");
    const QString programs = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(KVR_PROGRAM_DIR);

    QTemporaryDir folder;
    if (!folder.isValid() || !QDir().mkpath(pictures)) {
        std::fprintf(stderr, "cannot make the folders\n");
        return 1;
    }
    for (const char* model : {"SWKVR", "HWKVR"}) {
        if (!QFile::copy(programs + "/" + model, folder.filePath(QString::fromLatin1(model)))) {
            std::fprintf(stderr, "cannot copy %s from %s\n", model, qPrintable(programs));
            return 1;
        }
    }
    kvr::FakePlatform fakes;
    kvr::QtProgramLauncher launcher;  // the models really run
    kvr::ScopedServices realLauncher({.launcher = &launcher});

    kvr::KvrnSwd& w = kvr::KvrnSwd::Instance();
    w.show();
    kvr::MainWindowRun::Of(w).SetProgramFolder(folder.path());
    w.ResetRunDefinition();
    bool written = true;
    auto save = [&](const char* name, QWidget* window = nullptr) {
        QApplication::processEvents();
        const QString path = QDir(pictures).filePath(QString::fromLatin1(name) + ".png");
        if (!(window ? window : &w)->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            written = false;
        }
    };
    save("start");
    w.choose_Imperial->setValue(true);
    w.Step1_Btn_Click();
    save("step1");
    w.Step2_Btn_Click();
    w.chkPlant->setValue(true);
    w.spac1->setText("10");
    w.spac2->setText("8");
    save("step2");
    w.Step3_Btn_Click();
    w.lstSpecies->setListIndex(5);
    save("step3");
    w.Step4_Btn_Click();
    w.choose_Site->setValue(true);
    w.Site->setText("50");
    save("step4");
    w.Step5_Btn_Click();
    w.Stocking_Index->setText("80");
    w.Step6_Btn_Click();
    w.txtRotAge->setText("60");
    save("step6");
    w.Step7_Btn_Click();
    w.Age1->setText("30");
    w.BA1->setText("25");
    save("step7");
    w.Choose_Hwd->setValue(true);
    w.Step1_Btn_Click();
    save("hardwood");

    // The batch panel with two sequences, the second open in the plot label box.
    const QString batch = folder.filePath("stands.kvb");
    QFile file(batch);
    if (!file.open(QIODevice::WriteOnly)) return 1;
    file.write("output default html\r\nsequences:\r\n"
               "Plot7\tS\tY\tN\tBF\t0\t18.5\t0\t2.4\t2.4\t60\t0\t15\t0\t0\t0.0\t0\t0\t2.4\t90\t\r\n"
               "\tH\tN\tN\tRO\t4\t0\t1\t0\t0\t0\t14\t0\t55\t8\t0.0\t30\t25\t0\t100\t\r\n");
    file.close();
    w.LoadBatchFile(batch);
    w.Batch->Batch_Seq->setListIndex(1);
    w.Batch->PlotNum_btn_Click();
    save("batch");
    w.Batch->can_btn_Click();

    // The README's example stand: opened, at step 7, run, and its volumes drawn.
    w.Single_Mnu_Click();
    w.LoadRunFile(QStringLiteral(KVR_SOURCE_DIR "/examples/red-pine-thinned.kvn"));
    w.Step7_Btn_Click();
    save("example-step7");
    w.Run_Click();
    kvr::ResultsWindow().grphVolume_Click();
    save("example-chart", &kvr::ChartWindow());

    for (const kvr::MessageRequest& m : fakes.messages.shown) {
        std::fprintf(stderr, "message on the way: %s\n", qPrintable(m.text));
    }
    if (written) std::printf("pictures written to %s\n", qPrintable(pictures));
    return written ? 0 : 1;
}
