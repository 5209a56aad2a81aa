// The model run with a fake model program: the exchange files it writes, output from an
// earlier run never passing for this run's, failures naming the model, the path limit, and
// one run at a time, in the program and in a program folder shared with a second program.
#include "exchange_files.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "model_run.h"
#include "full_disk.h"
#include "not_plain_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace kvr {
namespace {

std::string ReadBytes(const QString& path) { return ReadFileBytes(path).value_or("<missing>"); }

void WriteBytes(const QString& path, const std::string& bytes) { ASSERT_TRUE(SaveFileBytes(path, bytes)); }

// A model that reads the paths file in its working folder and writes its input, then "RUN",
// to its output; `extra` runs first.
void InstallModel(const QString& folder, const char* name, const std::string& extra = "") {
    const QString path = folder + "/" + name;
    WriteBytes(path,
               "#!/bin/sh\n" + extra +
                   "\nin=$(sed -n 1p _PATHINF.TMP | tr -d '\\r')\n"
                   "out=$(sed -n 2p _PATHINF.TMP | tr -d '\\r')\n"
                   "cat \"$in\" > \"$out\"\necho RUN >> \"$out\"\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ModelRunRequest SoftwoodRun(std::string input = "plot line\r\n") {
    ModelRunRequest request;
    request.modelName = std::string(kSoftwoodModelName);
    request.inputFileName = std::string(kSingleInputName);
    request.outputFileName = std::string(kSingleOutputName);
    request.inputText = std::move(input);
    return request;
}

class ModelRunTest : public ::testing::Test {
protected:
    QString folder() const { return dir_.path(); }
    QString file(std::string_view name) const {
        return folder() + "/" + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    QTemporaryDir dir_;
    CountingProgramLauncher launcher_;
    ScopedServices services_{{.launcher = &launcher_}};
};

TEST_F(ModelRunTest, WritesTheExchangeFilesRunsTheModelAndReturnsItsOutput) {
    InstallModel(folder(), "SWKVR");
    ModelRunService service(folder());
    const ModelRunResult result = service.Run(SoftwoodRun());
    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    EXPECT_EQ(result.output, "plot line\r\nRUN\n");
    const std::string folderBytes = QFile::encodeName(folder()).toStdString();
    EXPECT_EQ(ReadBytes(file(kPathsFileName)),
              PathsFileText(ExchangePath(folderBytes, kSingleInputName),
                            ExchangePath(folderBytes, kSingleOutputName)));
    EXPECT_EQ(ReadBytes(file(kRunScriptName)), RunScriptText(folderBytes, kSoftwoodModelName));
    EXPECT_EQ(launcher_.starts, 1);
    EXPECT_FALSE(ModelRunService::IsBusy());
}

TEST_F(ModelRunTest, BatchFileNamesAndTheHardwoodModel) {
    InstallModel(folder(), "HWKVR");
    ModelRunRequest request = SoftwoodRun("1\tH\r\n");
    request.modelName = std::string(kHardwoodModelName);
    request.inputFileName = std::string(kHardInputName);
    request.outputFileName = std::string(kHardOutputName);
    const ModelRunResult result = ModelRunService(folder()).Run(request);
    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    EXPECT_EQ(ReadBytes(file(kHardOutputName)), "1\tH\r\nRUN\n");
    EXPECT_EQ(ReadBytes(file(kHardInputName)), "1\tH\r\n");
}

TEST_F(ModelRunTest, OutputOfAnEarlierRunIsNeverRead) {
    // The model ends well but writes nothing: the old output must not come back.
    InstallModel(folder(), "SWKVR", "exit 0");
    WriteBytes(file(kSingleOutputName), "STALE RESULTS\r\n");
    const ModelRunResult result = ModelRunService(folder()).Run(SoftwoodRun());
    ASSERT_TRUE(result.completed());
    EXPECT_EQ(result.output, "");
}

TEST_F(ModelRunTest, FailuresNameTheModel) {
    struct Case {
        const char* what;
        const char* modelScript;  // null: no model installed
        const char* expectedStart;
        int expectedStarts;
    };
    const Case cases[] = {
        {"failing model", "exit 2", "The softwood model SWKVR failed (exit status 2)", 1},
        {"crashing model", "kill -9 $$", "The softwood model SWKVR failed", 1},
        {"missing model", nullptr, "The softwood model SWKVR could not be started", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        if (c.modelScript) InstallModel(dir.path(), "SWKVR", c.modelScript);
        WriteBytes(dir.path() + "/_OUTPUT.TMP", "STALE");
        launcher_.starts = 0;
        const ModelRunResult result = ModelRunService(dir.path()).Run(SoftwoodRun());
        EXPECT_EQ(result.status, ModelRunStatus::Failed);
        EXPECT_TRUE(result.message.startsWith(c.expectedStart)) << result.message.toStdString();
        EXPECT_EQ(result.output, "");
        EXPECT_EQ(launcher_.starts, c.expectedStarts);
        if (c.expectedStarts) {
            EXPECT_EQ(ReadBytes(dir.path() + "/_OUTPUT.TMP"), "");
        }
    }
}

TEST_F(ModelRunTest, RefusesPathsLongerThan255Bytes) {
    // The folder is 245 bytes long, so "/_PATHINF.TMP" takes the path past the limit. With
    // "é" (two bytes each) the path is far shorter than 255 characters: bytes count.
    for (const QChar filler : {QChar(u'd'), QChar(u'\u00e9')}) {
        SCOPED_TRACE(QString(filler).toStdString());
        QString deep = folder();
        while (QFile::encodeName(deep).size() < 245) deep += "/" + QString(20, filler);
        while (QFile::encodeName(deep).size() > 245) deep.chop(1);
        if (deep.endsWith(u'/')) deep += u'x';
        ASSERT_TRUE(QDir().mkpath(deep));
        InstallModel(deep, "SWKVR");
        const ModelRunResult result = ModelRunService(deep).Run(SoftwoodRun());
        EXPECT_EQ(result.status, ModelRunStatus::Failed);
        EXPECT_TRUE(result.message.contains("longer than 255 bytes")) << result.message.toStdString();
        EXPECT_EQ(launcher_.starts, 0);
        EXPECT_FALSE(QFile::exists(deep + "/_INPUT.TMP"));
    }
}

// A folder name with a line break would split the paths file: the model would take the rest
// of the name as its output path and write outside the program folder.
TEST_F(ModelRunTest, RefusesAFolderWhoseNameHoldsAControlCharacter) {
    for (const char* name : {"stands\n", "stands\r", "st\tands", "st\x1b" "ands"}) {
        SCOPED_TRACE(QString::fromLatin1(name).toStdString());
        ASSERT_TRUE(QDir().mkpath(folder() + "/victim"));
        const QString victim = folder() + "/victim/_INPUT.TMP";  // the second line of the paths
        WriteBytes(victim, "keep me");
        const QString program = folder() + "/" + QString::fromLatin1(name) + folder() + "/victim";
        ASSERT_TRUE(QDir().mkpath(program));
        InstallModel(program, "SWKVR");
        launcher_.starts = 0;
        const ModelRunResult result = ModelRunService(program).Run(SoftwoodRun());
        EXPECT_EQ(result.status, ModelRunStatus::Failed);
        EXPECT_TRUE(result.message.startsWith(
            "The softwood model SWKVR cannot be run from this folder: its name holds a line break"))
            << result.message.toStdString();
        EXPECT_EQ(launcher_.starts, 0);
        EXPECT_FALSE(QFile::exists(program + "/_INPUT.TMP"));
        EXPECT_FALSE(QFile::exists(program + "/_PATHINF.TMP"));
        EXPECT_EQ(ReadBytes(victim), "keep me");
    }
}

// A program folder on a full disk: the exchange files cannot be written, and the run fails
// with a message instead of passing the earlier run's table for this one's; the folder's lock
// is given back.
TEST_F(ModelRunTest, AFullDiskFailsTheRunAndLeavesNoLock) {
    test::FullDisk disk;
    if (!disk.mounted()) GTEST_SKIP() << disk.whyNot();
    const QString program = disk.filePath(QString());
    InstallModel(program, "SWKVR");
    ModelRunService service(program);
    ASSERT_TRUE(service.Run(SoftwoodRun("earlier\r\n")).completed());
    ASSERT_TRUE(disk.Fill());

    const ModelRunResult result = service.Run(SoftwoodRun());
    EXPECT_EQ(result.status, ModelRunStatus::Failed);
    EXPECT_TRUE(result.message.startsWith("The softwood model SWKVR could not be started.")) << result.message.toStdString();
    EXPECT_EQ(launcher_.starts, 1);
    EXPECT_FALSE(FolderLockedElsewhere(QFile::encodeName(program).toStdString()));
    EXPECT_EQ(ReadBytes(program + "/_INPUT.TMP"), "earlier\r\n");
    EXPECT_FALSE(ModelRunService::IsBusy());
}

TEST_F(ModelRunTest, ASecondRunWhileOneRunsIsToldTheServiceIsBusy) {
    // The model waits (at most half a minute) for the file "go" in its folder, which the
    // handler that asks for the second run writes once it has its answer.
    InstallModel(folder(), "SWKVR",
                 "i=0; until [ -e go ]; do sleep 0.02; i=$((i+1)); [ $i -lt 1500 ] || exit 9; "
                 "done");
    ModelRunService service(folder());
    ModelRunResult second;
    ModelRunResult otherService;  // the guard is the program's, not one service's
    bool busyDuringRun = false;
    QObject context;  // cancels the handler should the test end without running it
    QTimer::singleShot(0, &context, [&] {
        busyDuringRun = ModelRunService::IsBusy();
        second = service.Run(SoftwoodRun("other\r\n"));
        otherService = ModelRunService(folder()).Run(SoftwoodRun("other\r\n"));
        WriteBytes(folder() + "/go", "");
    });
    const ModelRunResult first = service.Run(SoftwoodRun());
    EXPECT_TRUE(busyDuringRun);
    EXPECT_EQ(second.status, ModelRunStatus::Busy);
    EXPECT_EQ(otherService.status, ModelRunStatus::Busy);
    EXPECT_EQ(ReadBytes(file(kSingleInputName)), "plot line\r\n");  // not overwritten
    ASSERT_TRUE(first.completed()) << first.message.toStdString();
    EXPECT_EQ(first.output, "plot line\r\nRUN\n");
    EXPECT_EQ(launcher_.starts, 1);
    EXPECT_FALSE(ModelRunService::IsBusy());
}

TEST_F(ModelRunTest, AHoldKeepsEveryOtherRunOutUntilItEnds) {
    InstallModel(folder(), "SWKVR");
    ModelRunService service(folder());
    int idleSignals = 0;
    QObject context;
    QObject::connect(&ModelRunGate::Instance(), &ModelRunGate::idle, &context, [&] { ++idleSignals; });
    {
        const ModelRunHold batch(folder());
        ASSERT_TRUE(batch.granted());
        EXPECT_FALSE(ModelRunHold(folder()).granted());
        EXPECT_EQ(service.Run(SoftwoodRun()).status, ModelRunStatus::Busy);
        // Two runs under the one hold, with no other run able to slip in between.
        ModelRunResult second;
        QTimer::singleShot(0, &context, [&] { second = service.Run(SoftwoodRun("other\r\n")); });
        EXPECT_TRUE(service.Run(SoftwoodRun(), batch).completed());
        EXPECT_EQ(second.status, ModelRunStatus::Busy);
        EXPECT_TRUE(service.Run(SoftwoodRun("two\r\n"), batch).completed());
        EXPECT_TRUE(ModelRunService::IsBusy());
    }
    EXPECT_FALSE(ModelRunService::IsBusy());
    EXPECT_EQ(launcher_.starts, 2);
    // The idle signal comes from the event loop, once per release: the runs under the hold
    // and the refused ones sent none.
    EXPECT_EQ(idleSignals, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(idleSignals, 1);
    idleSignals = 0;
    { const ModelRunHold again(folder()); }
    EXPECT_EQ(idleSignals, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(idleSignals, 1);

    // Taken again before the event loop runs: no idle signal for the release before.
    idleSignals = 0;
    { const ModelRunHold first(folder()); }
    const ModelRunHold retaken(folder());
    QCoreApplication::processEvents();
    EXPECT_EQ(idleSignals, 0);
}

// ---- A program folder shared with a second program ---------------------------------------

// The peer is a second program that runs the softwood model in the test's folder (the files
// "started" and "marker" are the stand-in model's signs of life).
class SharedFolderTest : public ModelRunTest {
protected:
    ~SharedFolderTest() override {
        peer_.kill();
        peer_.waitForFinished();
    }
    void StartPeer(const QStringList& extra = {}) {
        peer_.start(QStringLiteral(KVR_MODEL_RUN_PEER), QStringList{folder()} + extra);
        ASSERT_TRUE(peer_.waitForStarted());
    }
    // Window events run until `done` or ten seconds have passed.
    template <typename Done>
    static bool Await(Done done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(5);
        }
        return done();
    }
    void AwaitPeerEnd() {
        if (peer_.state() != QProcess::NotRunning) peer_.waitForFinished();
        EXPECT_EQ(peer_.state(), QProcess::NotRunning);
    }
    QString Lock() const { return folder() + "/" + kModelRunLockName; }

    QProcess peer_;
};

TEST_F(SharedFolderTest, ARunWaitsWhileAnotherProgramRunsAModelInTheFolder) {
    // The peer's model runs for two seconds; this program's, started after it, at once.
    InstallModel(folder(), "SWKVR", "[ -e started ] || { : > started; sleep 2; }");
    StartPeer();
    ASSERT_TRUE(Await([&] { return QFile::exists(file("started")); }));
    EXPECT_TRUE(QFile::exists(Lock()));

    ModelRunService service(folder());
    int idleSignals = 0;
    QObject context;
    QObject::connect(&ModelRunGate::Instance(), &ModelRunGate::idle, &context, [&] { ++idleSignals; });
    EXPECT_TRUE(service.Busy());
    EXPECT_FALSE(ModelRunService::IsBusy());  // nothing runs in this program
    const ModelRunResult refused = service.Run(SoftwoodRun("mine\r\n"));
    EXPECT_EQ(refused.status, ModelRunStatus::Busy);
    EXPECT_EQ(refused.message.toStdString(), "Another KVR in this folder is running a model.");
    EXPECT_EQ(ReadBytes(file(kSingleInputName)), "peer\r\n");  // the peer's input, untouched
    EXPECT_EQ(launcher_.starts, 0);

    // The idle signal says when the folder is free again; the peer got its own table.
    ASSERT_TRUE(Await([&] { return idleSignals > 0; }));
    AwaitPeerEnd();
    EXPECT_EQ(peer_.readAllStandardOutput().toStdString(), "completed\n\n");
    EXPECT_FALSE(service.Busy());
    const ModelRunResult mine = service.Run(SoftwoodRun("mine\r\n"));
    ASSERT_TRUE(mine.completed()) << mine.message.toStdString();
    EXPECT_EQ(mine.output, "mine\r\nRUN\n");
    EXPECT_TRUE(QFile::exists(Lock()));  // never removed, so never taken over
    EXPECT_FALSE(service.Busy());
}

// Asking whether the folder is free changes nothing: no lock file is made, none is locked or
// changed, no watch starts and no signal goes out. Only a caller that will wait has the
// folder watched, and it hears when the folder is free.
TEST_F(SharedFolderTest, ALookAtTheFolderChangesNothing) {
    ModelRunService service(folder());
    QCoreApplication::processEvents();  // what earlier tests left to be sent
    int sent = 0;  // signals of the gate
    QObject context;
    QObject::connect(&ModelRunGate::Instance(), &ModelRunGate::idle, &context, [&] { ++sent; });
    QObject::connect(&ModelRunGate::Instance(), &ModelRunGate::otherProgramRuns, &context, [&] { ++sent; });
    auto state = [&] {
        const QFileInfo lock(Lock());
        return lock.exists() ? std::to_string(lock.fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch()) +
                                   " " + ReadBytes(Lock())
                             : std::string("none");
    };
    EXPECT_FALSE(service.Busy());
    EXPECT_EQ(state(), "none");

    InstallModel(folder(), "SWKVR", "[ -e started ] || { : > started; sleep 2; }");
    StartPeer();
    ASSERT_TRUE(Await([&] { return QFile::exists(file("started")); }));
    const std::string held = state();
    EXPECT_NE(held.find(std::to_string(peer_.processId())), std::string::npos) << held;  // for people who look
    for (int look = 0; look < 5; ++look) {
        EXPECT_TRUE(service.Busy());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    EXPECT_FALSE(ModelRunGate::Instance().OtherProgramRuns());
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(state(), held);

    EXPECT_TRUE(service.MustWait());
    EXPECT_TRUE(ModelRunGate::Instance().OtherProgramRuns());
    int idles = 0;
    QObject::connect(&ModelRunGate::Instance(), &ModelRunGate::idle, &context, [&] { ++idles; });
    ASSERT_TRUE(Await([&] { return idles > 0; }));
    EXPECT_FALSE(ModelRunGate::Instance().OtherProgramRuns());
    AwaitPeerEnd();
    EXPECT_FALSE(service.Busy());
}

// Something other than a plain file at an exchange file's name (a named pipe, a folder, a
// device) once froze the program for ever in opening it, holding the folder, so that every
// other program in the folder waited too. Now the run fails at once with a message naming
// the file and what it is, no model starts, and the folder is free: a second program is told
// the same, and runs once the name is cleared. The run is made by a second program, so that a
// freeze shows as a program that does not end.
TEST_F(SharedFolderTest, SomethingNotAPlainFileAtAnExchangeFileNameFailsTheRunAtOnce) {
    InstallModel(folder(), "SWKVR", ": > started");
    for (std::string_view name : {kPathsFileName, kSingleInputName, kSingleOutputName, kRunScriptName}) {
        for (const test::NotPlainFile& kind : test::kNotPlainFiles) {
            SCOPED_TRACE(std::string(name) + ": " + kind.what);
            const QString path = file(name);
            QFile::remove(path);
            QFile::remove(file("started"));
            if (!MakeNotPlainFile(path, kind)) continue;
            const std::string expected = "failed\nThe softwood model SWKVR could not be started: the exchange file \"" +
                                         path.toStdString() + "\" " + kind.text + ". Remove it and try again.\n";
            for (int program = 0; program < 2; ++program) {
                QElapsedTimer clock;
                clock.start();
                StartPeer();
                EXPECT_TRUE(peer_.waitForFinished(5000)) << "the run froze";
                peer_.kill();
                AwaitPeerEnd();
                EXPECT_LT(clock.elapsed(), 5000);
                EXPECT_EQ(peer_.readAllStandardOutput().toStdString(), expected);
            }
            EXPECT_FALSE(QFile::exists(file("started")));
            EXPECT_FALSE(FolderLockedElsewhere(QFile::encodeName(folder()).toStdString()));

            ASSERT_TRUE(test::RemoveNotPlainFile(path));
            StartPeer();
            AwaitPeerEnd();
            EXPECT_EQ(peer_.readAllStandardOutput().toStdString(), "completed\n\n");
        }
    }
}

// A program that ends during a model run, killed or closed, ends its model with it: the model
// never writes into the folder afterwards, and the folder is free at once.
TEST_F(SharedFolderTest, AModelEndsWithTheProgramThatRanItAndTheFolderIsFreeAgain) {
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "closed");
        QFile::remove(file("started"));
        QFile::remove(file("marker"));
        InstallModel(folder(), "SWKVR", ": > started; sleep 1.5; : > marker");
        StartPeer(killed ? QStringList{} : QStringList{"quit"});
        ASSERT_TRUE(Await([&] { return QFile::exists(file("started")); }));
        if (killed) peer_.kill();
        AwaitPeerEnd();
        if (!killed) {
            EXPECT_TRUE(peer_.readAllStandardOutput().startsWith(
                "failed\nThe softwood model SWKVR did not finish"));
        }
        EXPECT_FALSE(ModelRunService(folder()).Busy());
        QThread::msleep(2500);
        EXPECT_FALSE(QFile::exists(file("marker"))) << "the model outlived the program";

        InstallModel(folder(), "SWKVR");
        ModelRunService service(folder());
        EXPECT_FALSE(service.Busy());
        const ModelRunResult result = service.Run(SoftwoodRun());
        ASSERT_TRUE(result.completed()) << result.message.toStdString();
        EXPECT_EQ(result.output, "plot line\r\nRUN\n");
    }
}

// A lock file that names no program (empty or cut short, or a damaged copy), or that names
// this very program, once kept every program in the folder waiting for ever, without a word.
// What a lock file reads decides nothing: a file no program holds locked is free at once,
// however new, and while a program holds the folder, its lock keeps every other program out,
// whatever its file reads and however old it is.
TEST_F(SharedFolderTest, ALockFileNoProgramHoldsIsFreeWhateverItReadsButAHeldOneNever) {
    auto age = [&] {
        QFile lock(Lock());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
        ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    };
    InstallModel(folder(), "SWKVR");
    // This program's own number and name, as a lock left by a program that ran under the same
    // number before (after a restart) reads.
    const std::string self = std::to_string(QCoreApplication::applicationPid()) + "\n" +
                             QFileInfo(QCoreApplication::applicationFilePath()).fileName().toStdString() + "\n" +
                             QSysInfo::machineHostName().toStdString() + "\n";
    for (const std::string& text : {std::string(), std::string("garbage"), std::string("\n\n"), self}) {
        SCOPED_TRACE("lock file \"" + text + "\"");
        WriteBytes(Lock(), text);
        ModelRunService service(folder());
        EXPECT_FALSE(service.Busy());
        const ModelRunResult result = service.Run(SoftwoodRun());
        ASSERT_TRUE(result.completed()) << result.message.toStdString();
        EXPECT_FALSE(service.Busy());
    }

    // The peer holds the folder while its model runs; its lock file, emptied and aged, stays.
    InstallModel(folder(), "SWKVR", "[ -e started ] || { : > started; sleep 2; }");
    StartPeer();
    ASSERT_TRUE(Await([&] { return QFile::exists(file("started")); }));
    {
        QFile lock(Lock());
        ASSERT_TRUE(lock.open(QIODevice::ReadWrite | QIODevice::Truncate));
    }
    age();
    ModelRunService service(folder());
    EXPECT_TRUE(service.Busy());
    EXPECT_EQ(service.Run(SoftwoodRun("mine\r\n")).status, ModelRunStatus::Busy);
    EXPECT_EQ(ReadBytes(file(kSingleInputName)), "peer\r\n");
    AwaitPeerEnd();
    EXPECT_EQ(peer_.readAllStandardOutput().toStdString(), "completed\n\n");
}

}  // namespace
}  // namespace kvr
