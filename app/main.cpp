/*
 * Starts the Qt application and shows the single main window, which loads itself on first use.
 */
#include <QApplication>

#include "kvrn_swd.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVR"));
    kvr::KvrnSwd& window = kvr::KvrnSwd::Instance();
    window.show();
    return QApplication::exec();
}
