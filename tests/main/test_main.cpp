#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Widget tests need an application object; the offscreen platform keeps them off any display,
// also when test discovery runs the binary during the build.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
