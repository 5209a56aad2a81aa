#pragma once

// The program folder: the folder of the running KVR, which also holds the models, the
// exchange files and the help file.

#include <QString>

namespace kvr {

QString ProgramFolder();

// ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);

}  // namespace kvr
