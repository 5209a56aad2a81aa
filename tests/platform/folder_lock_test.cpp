// The program folder's lock with real second and third programs: at no instant do two
// programs hold the folder, whether one gives it back while others wait for it, one dies
// holding it, or the lock file is removed or replaced meanwhile. Every step of taking and giving back the lock is slowed by a preloaded library,
// so that a gap between two steps lets a program in every time rather than now and then.
#include "exchange_files.h"
#include "fake_services.h"
#include "file_bytes.h"
#include "lock_file_vandal.h"
#include "model_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kvr {
namespace {

class Peer {
public:
    // `refused`: the error number with which every lock fails, as on a file system that
    // cannot lock (0: locks work).
    Peer(const QString& folder, const QStringList& use, const QStringList& gaps, int refused = 0) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LD_PRELOAD", QStringLiteral(KVR_LOCK_GAP_SHIM));
        env.insert("KVR_LOCK_TAKE_GAP_MS", gaps.at(0));
        env.insert("KVR_LOCK_RELEASE_GAP_MS", gaps.at(1));
        if (refused != 0) env.insert("KVR_LOCK_REFUSE_ERRNO", QString::number(refused));
        // A sanitized build wants its own runtime first; the library takes nothing from it.
        const QString asan = env.value("ASAN_OPTIONS");
        env.insert("ASAN_OPTIONS", (asan.isEmpty() ? QString() : asan + ":") + "verify_asan_link_order=0");
        process_.setProcessEnvironment(env);
        process_.start(QStringLiteral(KVR_MODEL_RUN_PEER), QStringList{folder} + use);
        EXPECT_TRUE(process_.waitForStarted());
    }
    ~Peer() {
        process_.kill();
        process_.waitForFinished();
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    void Kill() {
        process_.kill();
        process_.waitForFinished();
    }
    // The peer's output once it has ended.
    std::string Finish() {
        EXPECT_TRUE(process_.waitForFinished(60000));
        return process_.readAllStandardOutput().toStdString();
    }

private:
    QProcess process_;
};

bool AwaitFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(path) && clock.elapsed() < 20000) QThread::msleep(2);
    return QFile::exists(path);
}

int Count(const std::string& text, const std::string& word) {
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
    return count;
}

// One folder's programs: the first takes the folder; once it holds it the others start and
// wait for it.
struct Scenario {
    enum class LockFile { Left, Removed, Replaced };
    const char* what;
    QStringList first;        // its use of model_run_peer
    bool killFirst;           // it dies holding the folder, while the others wait
    std::vector<QStringList> others;
    int heldRounds;           // rounds held by the programs that end by themselves
    QStringList gaps;         // milliseconds before each step of a take, and after a release
    LockFile lockFile = LockFile::Left;  // what happens to the lock file over and over meanwhile
};

TEST(FolderLock, NoTwoProgramsEverHoldTheFolderAtOnce) {
    // Programs that give the folder back while others wait for it, or die holding it, and
    // a lock file that is removed or replaced while the folder is held: the folder itself
    // stays locked, so no second program gets in.
    using LockFile = Scenario::LockFile;
    const std::vector<Scenario> scenarios = {
        {"three programs, one giving the folder back while two wait",
         {"hold", "600", "1"}, false, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 5, {"50", "300"}},
        {"two programs waiting for one that dies holding the folder (1)",
         {"keep"}, true, {{"hold", "300", "1"}, {"hold", "300", "1"}}, 2, {"300", "300"}},
        {"two programs waiting for one that dies holding the folder (2)",
         {"keep"}, true, {{"hold", "300", "1"}, {"hold", "300", "1"}}, 2, {"300", "300"}},
        {"two programs waiting for one that dies holding the folder (3)",
         {"keep"}, true, {{"hold", "300", "1"}, {"hold", "300", "1"}}, 2, {"300", "300"}},
        {"three programs, the lock file removed over and over (1)",
         {"hold", "600", "2"}, false, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 6, {"50", "50"}, LockFile::Removed},
        {"three programs, the lock file removed over and over (2)",
         {"hold", "600", "2"}, false, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 6, {"50", "50"}, LockFile::Removed},
        {"three programs, the lock file replaced over and over (1)",
         {"hold", "600", "2"}, false, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 6, {"50", "50"}, LockFile::Replaced},
        {"three programs, the lock file replaced over and over (2)",
         {"hold", "600", "2"}, false, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 6, {"50", "50"}, LockFile::Replaced},
        {"a program dying holding the folder, its lock file removed over and over",
         {"keep"}, true, {{"hold", "300", "2"}, {"hold", "300", "2"}}, 4, {"50", "50"}, LockFile::Removed},
    };
    // The scenarios run side by side, each in a folder of its own, so that the slow ones
    // take no longer together than alone.
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    std::vector<std::vector<std::unique_ptr<Peer>>> peers(scenarios.size());
    for (const Scenario& scenario : scenarios) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        const QString folder = folders.back()->path();
        peers[folders.size() - 1].push_back(std::make_unique<Peer>(folder, scenario.first, scenario.gaps));
    }
    std::vector<std::unique_ptr<test::LockFileVandal>> vandals;
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        const QString folder = folders[i]->path();
        ASSERT_TRUE(AwaitFile(folder + (scenarios[i].killFirst ? "/keeping" : "/holder")))
            << scenarios[i].what;
        if (scenarios[i].lockFile != LockFile::Left) {
            vandals.push_back(std::make_unique<test::LockFileVandal>(
                folder, scenarios[i].lockFile == LockFile::Removed ? test::LockFileVandal::Act::Remove
                                                                   : test::LockFileVandal::Act::Replace));
        }
        for (const QStringList& use : scenarios[i].others) peers[i].push_back(std::make_unique<Peer>(folder, use, scenarios[i].gaps));
    }
    // The others wait meanwhile.
    QThread::msleep(800);
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        if (scenarios[i].killFirst) peers[i].front()->Kill();
    }
    for (std::size_t i = 0; i < scenarios.size(); ++i) {
        SCOPED_TRACE(scenarios[i].what);
        std::string outputs;
        for (std::size_t p = scenarios[i].killFirst ? 1 : 0; p < peers[i].size(); ++p) {
            outputs += peers[i][p]->Finish();
        }
        EXPECT_EQ(Count(outputs, "overlap"), 0) << outputs;
        EXPECT_EQ(Count(outputs, "held"), scenarios[i].heldRounds) << outputs;
    }
}

// A look sees a holder by its lock, whichever program holds it: a program of this kind, which
// locks the folder and the lock file, or one that locks the lock file alone, as a program on
// another machine sharing the folder may. The file reads nothing that decides. Broken on
// purpose (a look that never sees a holder, or always does), this fails.
TEST(FolderLock, ALookSeesEveryHolderAndOnlyHolders) {
    QTemporaryDir dir;
    const std::string folder = QFile::encodeName(dir.path()).toStdString();
    const std::string lock = folder + "/" + kModelRunLockName;
    EXPECT_FALSE(FolderLockedElsewhere(folder));
    ASSERT_TRUE(SaveFileBytes(dir.filePath(kModelRunLockName), "KVR 1\n"));  // a holder that is gone
    EXPECT_FALSE(FolderLockedElsewhere(folder));

    FolderLockAttempt held = LockFolder(folder, "KVR");
    ASSERT_EQ(held.outcome, FolderLockAttempt::Outcome::Held);
    EXPECT_TRUE(FolderLockedElsewhere(folder));
    EXPECT_EQ(LockFolder(folder, "KVR").outcome, FolderLockAttempt::Outcome::HeldElsewhere);
    // The lock file gone or replaced: the folder is held all the same.
    ASSERT_EQ(::unlink(lock.c_str()), 0);
    EXPECT_TRUE(FolderLockedElsewhere(folder));
    EXPECT_EQ(LockFolder(folder, "KVR").outcome, FolderLockAttempt::Outcome::HeldElsewhere);
    ASSERT_TRUE(SaveFileBytes(dir.filePath(kModelRunLockName), ""));
    EXPECT_TRUE(FolderLockedElsewhere(folder));
    EXPECT_EQ(LockFolder(folder, "KVR").outcome, FolderLockAttempt::Outcome::HeldElsewhere);
    UnlockFolder(held.held);
    EXPECT_FALSE(FolderLockedElsewhere(folder));

    const int flocked = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(flocked, 0);
    ASSERT_EQ(::flock(flocked, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(FolderLockedElsewhere(folder));
    EXPECT_EQ(LockFolder(folder, "KVR").outcome, FolderLockAttempt::Outcome::HeldElsewhere);
    ::close(flocked);
    EXPECT_FALSE(FolderLockedElsewhere(folder));
    FolderLockAttempt again = LockFolder(folder, "KVR");
    EXPECT_EQ(again.outcome, FolderLockAttempt::Outcome::Held);
    UnlockFolder(again.held);
}

// ---- Lock names that cannot serve ---------------------------------------------------------

ModelRunRequest SoftwoodRun() {
    ModelRunRequest request;
    request.modelName = std::string(kSoftwoodModelName);
    request.inputFileName = std::string(kSingleInputName);
    request.outputFileName = std::string(kSingleOutputName);
    request.inputText = "plot line\r\n";
    return request;
}

// A model that copies its input to its output, runnable by any user.
void InstallModel(const QString& folder) {
    const QString path = folder + "/SWKVR";
    ASSERT_TRUE(SaveFileBytes(path,
                              "#!/bin/sh\nin=$(sed -n 1p _PATHINF.TMP | tr -d '\\r')\n"
                              "out=$(sed -n 2p _PATHINF.TMP | tr -d '\\r')\ncat \"$in\" > \"$out\"\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0755), 0);
}

// Each of these once kept a program waiting for ever ("another KVR in this folder is running
// a model", though none did), or froze its window: now a message names the folder and what is
// wrong, at once, and no model starts.
TEST(FolderLock, ALockNameThatIsNotAPlainFileIsReportedAtOnce) {
    struct Case {
        const char* what;
        const char* expected;  // in the message
    };
    const Case cases[] = {
        {"folder", "is a folder, not a file"},
        {"pipe", "is a named pipe, not a file"},
        {"dangling link", "is a symbolic link, not a file"},
        {"link to a file", "is a symbolic link, not a file"},
        {"device", "is a device, not a file"},
    };
    CountingProgramLauncher launcher;
    ScopedServices services({.launcher = &launcher});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        InstallModel(dir.path());
        const QString lock = dir.filePath(kModelRunLockName);
        const QByteArray lockBytes = QFile::encodeName(lock);
        const std::string what = c.what;
        if (what == "folder") {
            ASSERT_TRUE(QDir().mkdir(lock));
        }
        if (what == "pipe") {
            ASSERT_EQ(::mkfifo(lockBytes.constData(), 0644), 0);
        }
        if (what == "dangling link") {
            ASSERT_EQ(::symlink("nowhere", lockBytes.constData()), 0);
        }
        if (what == "link to a file") {
            ASSERT_TRUE(SaveFileBytes(dir.filePath("elsewhere"), ""));
            ASSERT_EQ(::symlink("elsewhere", lockBytes.constData()), 0);
        }
        if (what == "device" && ::mknod(lockBytes.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0) {
            continue;  // making a device (a copy of /dev/null) takes the right to; this user has not
        }
        ModelRunService service(dir.path());
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(service.Busy());
        EXPECT_FALSE(service.MustWait());
        const ModelRunResult result = service.Run(SoftwoodRun());
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_EQ(result.status, ModelRunStatus::Failed);
        const std::string message = result.message.toStdString();
        EXPECT_EQ(message.rfind("The softwood model SWKVR could not be started: the lock file \"_MODELRUN.LCK\" "
                                "in the program folder \"" + dir.path().toStdString() + "\" " + c.expected, 0),
                  0u)
            << message;
        EXPECT_EQ(launcher.starts, 0);
        EXPECT_FALSE(QFile::exists(dir.filePath("_INPUT.TMP")));
        EXPECT_FALSE(ModelRunGate::Instance().OtherProgramRuns());
    }
}

// On a file system that cannot lock (a network folder without file locks, say), no lock can
// keep two programs apart: the run is refused, and the message says why and what helps (a
// local copy of the programs), not to remove the lock file, which would change nothing.
TEST(FolderLock, AFolderWhoseFileSystemCannotLockIsReportedAsSuch) {
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(std::strerror(error));
        QTemporaryDir dir;
        InstallModel(dir.path());
        QElapsedTimer clock;
        clock.start();
        Peer peer(dir.path(), {}, {"0", "0"}, error);
        const std::string told = peer.Finish();
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(told, "failed\nThe softwood model SWKVR could not be started: the program folder \"" +
                            dir.path().toStdString() + "\" is on a file system that cannot lock files (" +
                            std::strerror(error) +
                            "), so KVR cannot keep two programs there from running models at once. Copy the "
                            "programs to a folder on a local disk and start KVR from there.\n");
        EXPECT_FALSE(QFile::exists(dir.filePath("_INPUT.TMP")));
        EXPECT_TRUE(ModelRunService(dir.path()).Run(SoftwoodRun()).completed());
    }
}

// A lock file that another user's program left (a KVR of root killed in a folder of mode 777
// leaves one of mode 644) can only be read, and still serves: a program that holds it keeps
// the others out, and one that cannot even read it is told so instead of waiting. Runs the
// other user's program as "nobody" when the test may (as root, where a mode keeps no one
// out), and otherwise takes the read-only file for its own side.
TEST(FolderLock, ALockFileOfAnotherUserServesOrIsReported) {
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    InstallModel(dir.path());
    const QString lock = dir.filePath(kModelRunLockName);
    const QByteArray lockBytes = QFile::encodeName(lock);
    ASSERT_TRUE(SaveFileBytes(lock, ""));
    ModelRunService service(dir.path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());
    if (::geteuid() != 0) {
        // Only the read-only side can be made: this program's own file, made read-only.
        ASSERT_EQ(::chmod(lockBytes.constData(), 0444), 0);
        {
            const ModelRunHold hold(dir.path());
            EXPECT_TRUE(hold.granted());
            QProcess peer;
            peer.start(QStringLiteral(KVR_MODEL_RUN_PEER), {dir.path()});
            ASSERT_TRUE(peer.waitForFinished(10000));
            EXPECT_TRUE(peer.readAllStandardOutput().startsWith("busy\n"));
        }
        EXPECT_TRUE(service.Run(SoftwoodRun()).completed());
        ASSERT_EQ(::chmod(lockBytes.constData(), 0000), 0);
        const ModelRunResult refused = service.Run(SoftwoodRun());
        EXPECT_EQ(refused.status, ModelRunStatus::Failed);
        EXPECT_TRUE(refused.message.contains("cannot be opened (Permission denied)")) << refused.message.toStdString();
        GTEST_SKIP() << "another user's program needs root to start it as \"nobody\"; only the "
                        "read-only lock file of this user was tried";
    }
    auto asNobody = [&](QProcess& peer, const QStringList& use) {
        peer.setProcessEnvironment(env);
        peer.start("setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                          QStringLiteral(KVR_MODEL_RUN_PEER), dir.path()} + use);
        ASSERT_TRUE(peer.waitForStarted());
    };
    ASSERT_EQ(::chmod(lockBytes.constData(), 0644), 0);  // root's, as a killed KVR of root left it

    // "nobody" holds the folder on a file it can only read: root is kept out.
    {
        QProcess peer;
        asNobody(peer, {"hold", "1500", "1"});
        ASSERT_TRUE(AwaitFile(dir.filePath("holder")));
        EXPECT_TRUE(service.Busy());
        EXPECT_EQ(service.Run(SoftwoodRun()).status, ModelRunStatus::Busy);
        ASSERT_TRUE(peer.waitForFinished(10000));
        EXPECT_EQ(peer.readAllStandardOutput().toStdString(), "held\n") << peer.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(service.Run(SoftwoodRun()).completed());
    // Root holds it: "nobody" is kept out.
    qint64 start = 0;  // what starting the program takes here, for the bound below
    {
        const ModelRunHold hold(dir.path());
        ASSERT_TRUE(hold.granted());
        QProcess peer;
        QElapsedTimer clock;
        clock.start();
        asNobody(peer, {});
        ASSERT_TRUE(peer.waitForFinished(10000));
        start = clock.elapsed();
        EXPECT_EQ(peer.readAllStandardOutput().toStdString(),
                  "busy\nAnother KVR in this folder is running a model.\n");
    }
    // A lock file "nobody" cannot even read: it is told so, at once.
    ASSERT_EQ(::chmod(lockBytes.constData(), 0600), 0);
    QProcess peer;
    QElapsedTimer clock;
    clock.start();
    asNobody(peer, {});
    ASSERT_TRUE(peer.waitForFinished(10000));
    EXPECT_LT(clock.elapsed(), start + 1000);
    const std::string told = peer.readAllStandardOutput().toStdString();
    EXPECT_EQ(told.rfind("failed\nThe softwood model SWKVR could not be started: the lock file \"_MODELRUN.LCK\" in "
                         "the program folder \"" + dir.path().toStdString() + "\" cannot be opened (Permission denied)",
                         0),
              0u)
        << told;
}

}  // namespace
}  // namespace kvr
