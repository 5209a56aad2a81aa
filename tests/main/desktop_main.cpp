/*
 * Runs the desktop tests under the C locale, fixing number formats.
 */
#include <QLocale>

#include "desktop_test_main.h"

int main(int argc, char** argv) {
    return kvr::test::RunTestsOnDesktop(argc, argv, [] { QLocale::setDefault(QLocale::c()); });
}
