#include "shell_and_wait.h"

#include <QEventLoop>
#include <QProcess>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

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
    if (mode == WindowMode::Hidden) {
        // No pipe at all, so none can fill up unread.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    } else {
        process.setProcessChannelMode(QProcess::ForwardedChannels);
    }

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
