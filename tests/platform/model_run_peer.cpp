// A second program for the tests of model runs in a shared program folder: it runs the
// softwood model once in the folder named by its first argument, as KVR's single run does, and
// prints what became of the run ("completed", "busy" or "failed", then the message). With the
// second argument "quit" it ends itself, as KVR does when its main window closes, as soon as
// the model has made the file "started" in the folder.
#include "exchange_files.h"
#include "model_run.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: model_run_peer FOLDER [quit]\n", stderr);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const bool quitWhenStarted = argc > 2 && QByteArray(argv[2]) == "quit";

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
