#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests need an application object; the offscreen platform keeps them off any display,
// also when test discovery runs the binary during the build.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // Texts in the user's number format come out the same whoever runs the tests; a test that
    // needs another locale sets it itself.
    QLocale::setDefault(QLocale::c());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
