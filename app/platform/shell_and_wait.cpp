#include "shell_and_wait.h"

#include <QEventLoop>
#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

namespace kvr {

WaitResult ShellAndWait(const ProgramCommand& command, WindowMode mode) {
    return CurrentServices().launcher->RunAndWait(command, mode);
}

WaitResult QtProgramLauncher::RunAndWait(const ProgramCommand& command, WindowMode mode) {
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    if (!command.workingDirectory.isEmpty()) process.setWorkingDirectory(command.workingDirectory);
    process.setStandardInputFile(QProcess::nullDevice());
    // The program ends with this one, however this one ends (closed, killed, crashed): a model
    // left running would go on writing into the program folder for no one, or into the files
    // of the next run. The run script runs the model in its own place (exec), so this reaches
    // the model itself.
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(127);  // this one ended before the line above
    });
    // The console is read as it arrives, so no pipe fills up unread whatever the program
    // writes: its start is kept for the caller (a model says there why it refused a stand),
    // and in a normal window it is also passed on to this program's own output and error,
    // where a console window's text goes on this platform.
    std::string console;
    const bool forward = mode != WindowMode::Hidden;
    auto take = [&](QProcess::ProcessChannel channel) {
        process.setReadChannel(channel);
        const QByteArray bytes = process.readAll();
        if (bytes.isEmpty()) return;
        if (console.size() < kKeptConsoleBytes) {
            console.append(bytes.constData(),
                           std::min<std::size_t>(static_cast<std::size_t>(bytes.size()), kKeptConsoleBytes - console.size()));
        }
        if (forward) {
            std::FILE* stream = channel == QProcess::StandardOutput ? stdout : stderr;
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
            std::fflush(stream);
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { take(QProcess::StandardOutput); });
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] { take(QProcess::StandardError); });

    QEventLoop loop;
    bool done = false;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop,
                     [&](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart) return;
                         failedToStart = true;
                         done = true;
                         loop.quit();
                     });
    process.start();
    if (!done) loop.exec();

    WaitResult result;
    if (failedToStart) {
        result.error = process.errorString();
        return result;
    }
    result.started = true;
    if (!done) {
        // The program is ending while we wait: do not leave the child behind.
        process.kill();
        process.waitForFinished(3000);
        result.error = "The wait was cut off because the program is ending.";
        return result;
    }
    take(QProcess::StandardOutput);
    take(QProcess::StandardError);
    result.console = std::move(console);
    if (process.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        result.error = "The program ended abnormally.";
        return result;
    }
    result.finished = true;
    result.exitCode = process.exitCode();
    return result;
}

}  // namespace kvr
