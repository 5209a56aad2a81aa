#pragma once

// The main() of a test program that needs a real X display, with the window manager that
// tests/support/under_window_manager.sh starts: focus, clicks, frames and key events as a
// desktop delivers them. Include it in one source file of the program only.

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// On an X display Qt talks to the session bus, whose library keeps a buffer to the end: not a
// leak of this program's, so the leak checker of a sanitized build leaves it out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace kvr::test {

// Runs the program's tests on the X display. Exits 77, which CTest counts as skipped, without
// a display, and where every test skipped itself (no window manager, another screen size).
// `prepare` sets up what the program's tests expect of the application once it exists.
inline int RunTestsOnDesktop(int argc, char** argv, void (*prepare)()) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("Skipped: no X display (run through tests/support/under_window_manager.sh).");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    prepare();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
    if (status == 0 && run.test_to_run_count() > 0 && run.skipped_test_count() == run.test_to_run_count()) return 77;
    return status;
}

}  // namespace kvr::test
