// Waiting for started programs: the wait keeps window events running, nests inner-first,
// costs no processor time, and reports start failures and exit statuses.
#include "fake_services.h"
#include "file_bytes.h"
#include "shell_and_wait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

namespace kvr {
namespace {

// `script` run by the shell with `parameters` as $1, $2, ...
ProgramCommand Shell(const QString& script, const QStringList& parameters = {}) {
    return {"/bin/sh", QStringList{"-c", script, "sh"} + parameters, {}};
}

// Shell text that waits until the file named by $1 exists, giving up with status 9 after
// half a minute (so that a broken wait fails the test instead of hanging it).
constexpr const char* kAwaitFile =
    "i=0; until [ -e \"$1\" ]; do sleep 0.02; i=$((i+1)); [ $i -lt 1500 ] || exit 9; done; ";

void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(ShellAndWaitTest, WaitsForTheProgramWhileTimersFireAndTheProcessorIdles) {
    // The program cannot end before a timer of the waiting program has fired five times, and
    // then runs two seconds more: the wait keeps timers running and spends no processor time.
    QTemporaryDir dir;
    const QString ticked = dir.filePath("ticked");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 5) Touch(ticked);
    });
    timer.start(20);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuSeconds();
    const WaitResult result =
        ShellAndWait(Shell(QString(kAwaitFile) + "sleep 2", {ticked}), WindowMode::Hidden);
    const double cpu = CpuSeconds() - cpuBefore;
    EXPECT_TRUE(result.succeeded()) << result.exitCode;
    EXPECT_GE(ticks, 5);
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_LT(cpu, 0.5) << "the wait must not spin";
}

TEST(ShellAndWaitTest, NestedWaitEndsFirstAndTheOuterOneAfterIt) {
    // A handler that runs during the outer wait starts the inner program. The outer program
    // waits until the inner one has started and then ends at once; the inner one waits until
    // the outer one has ended and runs a little longer. The outer wait still ends last.
    QTemporaryDir dir;
    const QString innerStarted = dir.filePath("inner-started");
    const QString outerEnded = dir.filePath("outer-ended");
    std::vector<std::string> ended;
    WaitResult inner;
    QObject context;  // cancels the handler should the test end without running it
    QTimer::singleShot(0, &context, [&] {
        Touch(innerStarted);
        inner = ShellAndWait(Shell(QString(kAwaitFile) + "sleep 0.3", {outerEnded}),
                             WindowMode::Hidden);
        ended.push_back("inner");
    });
    const WaitResult outer =
        ShellAndWait(Shell(QString(kAwaitFile) + "touch \"$2\"", {innerStarted, outerEnded}),
                     WindowMode::Hidden);
    ended.push_back("outer");
    EXPECT_TRUE(outer.succeeded()) << outer.exitCode;
    EXPECT_TRUE(inner.succeeded()) << inner.exitCode;
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
}

TEST(ShellAndWaitTest, ReportsWhatBecameOfTheProgram) {
    struct Case {
        const char* what;
        ProgramCommand command;
        WindowMode mode;
        bool started;
        bool finished;
        int exitCode;
    };
    const Case cases[] = {
        {"missing program", {"/no/such/program", {}, {}}, WindowMode::Normal, false, false, -1},
        {"non-zero status", Shell("exit 3"), WindowMode::Hidden, true, true, 3},
        {"killed", Shell("kill -9 $$"), WindowMode::Hidden, true, false, -1},
        // Much more output than a pipe holds: nothing may block on it.
        {"hidden output", Shell("head -c 2000000 /dev/zero"), WindowMode::Hidden, true, true, 0},
        {"normal mode", Shell("echo shown >&2; exit 0"), WindowMode::Normal, true, true, 0},
        {"working folder", {"/bin/sh", {"-c", "test \"$(pwd)\" = /tmp"}, "/tmp"},
         WindowMode::Hidden, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaitResult result = ShellAndWait(c.command, c.mode);
        EXPECT_EQ(result.started, c.started);
        EXPECT_EQ(result.finished, c.finished);
        if (c.finished) {
            EXPECT_EQ(result.exitCode, c.exitCode);
        } else {
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
}

// Runs `command` with this program's standard output and error going into a file, and
// returns what arrived there.
std::string OutputOf(const ProgramCommand& command, WindowMode mode) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("console"));
    std::fflush(stdout);
    std::fflush(stderr);
    const int savedOut = dup(STDOUT_FILENO);
    const int savedErr = dup(STDERR_FILENO);
    const int console = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(console, STDOUT_FILENO);
    dup2(console, STDERR_FILENO);
    close(console);
    ShellAndWait(command, mode);
    dup2(savedOut, STDOUT_FILENO);
    dup2(savedErr, STDERR_FILENO);
    close(savedOut);
    close(savedErr);
    return ReadFileBytes(QFile::decodeName(path)).value_or("<missing>");
}

TEST(ShellAndWaitTest, OutputGoesToTheConsoleInNormalModeOnly) {
    const ProgramCommand talk = Shell("echo out; echo err >&2");
    EXPECT_EQ(OutputOf(talk, WindowMode::Normal), "out\nerr\n");
    EXPECT_EQ(OutputOf(talk, WindowMode::Hidden), "");
}

// The console is kept for the caller (a model says there why it refused a stand) in both
// modes, a killed program's too; a flood of output is read to its end without blocking and
// only its start is kept.
TEST(ShellAndWaitTest, TheProgramsConsoleIsKeptForTheCaller) {
    struct Case {
        const char* what;
        ProgramCommand command;
        WindowMode mode;
        bool finished;
        std::string console;  // what is kept; empty: kKeptConsoleBytes of "x"
    };
    const Case cases[] = {
        {"hidden", Shell("echo ' ERROR... INPT04'; echo ' 0'"), WindowMode::Hidden, true, " ERROR... INPT04\n 0\n"},
        {"normal window", Shell("echo ' ERROR... INPT04'; echo ' 0'"), WindowMode::Normal, true, " ERROR... INPT04\n 0\n"},
        {"error output", Shell("echo 'SWKVR: cannot read' >&2; exit 4"), WindowMode::Hidden, true, "SWKVR: cannot read\n"},
        {"killed", Shell("echo before; kill -9 $$"), WindowMode::Hidden, false, "before\n"},
        {"flood", Shell("head -c 9000000 /dev/zero | tr '\\0' x; exit 0"), WindowMode::Hidden, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WaitResult result = ShellAndWait(c.command, c.mode);
        EXPECT_EQ(result.finished, c.finished);
        if (c.console.empty()) {
            EXPECT_EQ(result.console, std::string(kKeptConsoleBytes, 'x'));
        } else {
            EXPECT_EQ(result.console, c.console);
        }
    }
}

TEST(ShellAndWaitTest, GoesThroughTheInstalledLauncher) {
    FakePlatform fakes;
    fakes.launcher.behaviour = [](const ProgramCommand&, WindowMode) {
        WaitResult result;
        result.started = true;
        result.finished = true;
        result.exitCode = 7;
        return result;
    };
    const WaitResult result = ShellAndWait({"/bin/true", {"x"}, "/tmp"}, WindowMode::Hidden);
    EXPECT_EQ(result.exitCode, 7);
    ASSERT_EQ(fakes.launcher.calls.size(), 1u);
    EXPECT_EQ(fakes.launcher.calls[0].command.arguments, QStringList{"x"});
    EXPECT_EQ(fakes.launcher.calls[0].mode, WindowMode::Hidden);
}

}  // namespace
}  // namespace kvr
