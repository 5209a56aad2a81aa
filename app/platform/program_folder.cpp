#include "program_folder.h"

#include <QCoreApplication>

namespace kvr {

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString ProgramFile(const QString& name) { return ProgramFolder() + "/" + name; }

}  // namespace kvr
