// A KVR for the tests of a program folder shared by two programs: it loads a batch file that
// sets autorun into a batch panel, offscreen, with the real program launcher and the recording
// fakes of the other services, and runs it as KVR runs a batch file named on its command line.
//
// Usage: batch_peer FOLDER BATCHFILE GOFILE. The program folder FOLDER holds the models. The
// peer makes BATCHFILE.ready once it is set up and starts when GOFILE exists, so that two peers
// start together. It ends with 0 once the report has been handed to the text editor, and with 1
// (printing the messages shown) after a message or a minute.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "batch_panel_host.h"
#include "batch_run_window.h"
#include "fake_services.h"
#include "shell_and_wait.h"

using kvr::test::PanelHost;

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fputs("usage: batch_peer FOLDER BATCHFILE GOFILE\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString batchFile = QString::fromLocal8Bit(argv[2]);
    const QString goFile = QString::fromLocal8Bit(argv[3]);

    kvr::FakePlatform fakes;
    kvr::QtProgramLauncher launcher;
    kvr::ScopedServices realLauncher({.launcher = &launcher});
    PanelHost host;
    kvr::BatchPanel panel(host, nullptr);
    panel.RunBatch = [&folder](kvr::BatchPanel& p) { kvr::RunBatchOnPanel(p, folder); };

    QFile(batchFile + ".ready").open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(goFile) && clock.elapsed() < 60000) QThread::msleep(2);

    panel.LoadBatchFile(batchFile);
    panel.show();
    clock.restart();
    while (fakes.editor.edited.empty() && fakes.messages.shown.empty() && clock.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    for (const kvr::MessageRequest& message : fakes.messages.shown) {
        std::fprintf(stdout, "%s\n", qPrintable(message.text));
    }
    return fakes.messages.shown.empty() && !fakes.editor.edited.empty() ? 0 : 1;
}
