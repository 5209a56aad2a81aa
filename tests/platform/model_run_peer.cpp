// A second program for the tests of model runs in a shared program folder: it runs the
// softwood model once in the folder named by its first argument, as KVR's single run does, and
// prints what became of the run ("completed", "busy" or "failed", then the message). With the
// second argument "quit" it ends itself, as KVR does when its main window closes, as soon as
// the model has made the file "started" in the folder.
//
// Two more uses take the folder as a batch does, without running a model:
// - "hold MS ROUNDS": ROUNDS times, waits (window events running) until the folder is its own,
//   keeps it MS milliseconds and gives it back. While it holds the folder it keeps the file
//   "holder" in it, made only when absent: finding it there already means that another
//   program holds the folder too, and it prints "overlap". It prints "held" after each round.
// - "keep": waits until the folder is its own, makes the file "keeping" and keeps the folder
//   until it is killed.
#include "exchange_files.h"
#include "model_run.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Window events run while the program waits for the folder, as in KVR.
std::unique_ptr<kvr::ModelRunHold> AwaitFolder(const QString& folder) {
    while (true) {
        auto hold = std::make_unique<kvr::ModelRunHold>(folder);
        if (hold->granted()) return hold;
        hold.reset();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
}

int HoldRounds(const QString& folder, int milliseconds, int rounds) {
    const QByteArray holder = QFile::encodeName(folder + "/holder");
    int overlaps = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::unique_ptr<kvr::ModelRunHold> hold = AwaitFolder(folder);
        const int fd = ::open(holder.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) ++overlaps;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(2);
        }
        if (fd >= 0) {
            ::close(fd);
            ::unlink(holder.constData());
        }
        std::printf(fd < 0 ? "overlap\nheld\n" : "held\n");
        std::fflush(stdout);
    }
    return overlaps == 0 ? 0 : 3;
}

int Keep(const QString& folder) {
    const std::unique_ptr<kvr::ModelRunHold> hold = AwaitFolder(folder);
    QFile(folder + "/keeping").open(QIODevice::WriteOnly);
    while (true) ::pause();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: model_run_peer FOLDER [quit | hold MS ROUNDS | keep]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QByteArray use = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    if (use == "hold" && argc > 4) return HoldRounds(folder, std::atoi(argv[3]), std::atoi(argv[4]));
    if (use == "keep") return Keep(folder);
    const bool quitWhenStarted = use == "quit";

    QTimer watch;
    if (quitWhenStarted) {
        QObject::connect(&watch, &QTimer::timeout, &app, [&] {
            if (QFile::exists(folder + "/started")) QCoreApplication::quit();
        });
        watch.start(5);
    }
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        kvr::ModelRunRequest request;
        request.modelName = std::string(kvr::kSoftwoodModelName);
        request.inputFileName = std::string(kvr::kSingleInputName);
        request.outputFileName = std::string(kvr::kSingleOutputName);
        request.inputText = "peer\r\n";
        const kvr::ModelRunResult result = kvr::ModelRunService(folder).Run(request);
        const char* what = result.completed() ? "completed"
                           : result.status == kvr::ModelRunStatus::Busy ? "busy"
                                                                       : "failed";
        std::printf("%s\n%s\n", what, qPrintable(result.message));
        std::fflush(stdout);
        status = result.completed() ? 0 : 1;
        QCoreApplication::exit(status);
    });
    app.exec();
    return status;
}
