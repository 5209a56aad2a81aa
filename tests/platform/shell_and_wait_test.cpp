// Waiting for started programs: the wait keeps window events running, nests inner-first,
// costs no processor time, and reports start failures and exit statuses.
#include "fake_services.h"
#include "shell_and_wait.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>
#include <vector>

namespace kvr {
namespace {

ProgramCommand Shell(const QString& script) { return {"/bin/sh", {"-c", script}, {}}; }

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

TEST(ShellAndWaitTest, WaitsForTheProgramWhileTimersFireAndTheProcessorIdles) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(100);
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = CpuSeconds();
    const WaitResult result = ShellAndWait({"/bin/sleep", {"2"}, {}}, WindowMode::Hidden);
    const double cpu = CpuSeconds() - cpuBefore;
    EXPECT_TRUE(result.succeeded());
    EXPECT_GE(clock.elapsed(), 1900);
    EXPECT_GE(ticks, 10);
    EXPECT_LT(cpu, 0.5) << "the wait must not spin";
}

TEST(ShellAndWaitTest, NestedWaitEndsFirstAndTheOuterOneAfterIt) {
    std::vector<std::string> ended;
    QTimer::singleShot(50, [&] {
        ShellAndWait(Shell("sleep 0.6"), WindowMode::Hidden);
        ended.push_back("inner");
    });
    QElapsedTimer clock;
    clock.start();
    // The outer program ends long before the inner one; the outer wait still ends last.
    const WaitResult outer = ShellAndWait(Shell("sleep 0.1"), WindowMode::Hidden);
    ended.push_back("outer");
    EXPECT_TRUE(outer.succeeded());
    EXPECT_EQ(ended, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_GE(clock.elapsed(), 600);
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
