#pragma once

// Running another program and waiting for it. The wait runs a nested event loop: windows keep
// working and timers keep firing, a wait started from a handler during a wait ends first, and
// the outer wait returns only after it. No processor time is spent while waiting.

#include "services.h"

namespace kvr {

// Runs `command` through the current program launcher and waits for it to end. The result
// says whether it started and with which status it ended.
WaitResult ShellAndWait(const ProgramCommand& command, WindowMode mode);

// The launcher that starts programs with QProcess (an argument list; no command line is ever
// handed to a shell).
class QtProgramLauncher : public ProgramLauncher {
public:
    WaitResult RunAndWait(const ProgramCommand& command, WindowMode mode) override;
};

}  // namespace kvr
