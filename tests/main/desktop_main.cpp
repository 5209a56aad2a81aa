#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdio>

// The main window's tests on a real X display, with the window manager that
// tests/support/under_window_manager.sh starts: focus, clicks and key events as a desktop
// delivers them. Exits 77 (skipped) without a display.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::puts("Skipped: no X display (run through tests/support/under_window_manager.sh).");
        return 77;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
