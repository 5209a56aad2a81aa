// Widget tests need a QApplication; they never need a display.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("KVR");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
