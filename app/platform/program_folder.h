#pragma once

// The program folder: the folder of the running KVR, which also holds the models, the
// exchange files and the help file.

#include <QByteArray>
#include <QString>

namespace kvr {

QString ProgramFolder();

// ProgramFolder() + "/" + name.
QString ProgramFile(const QString& name);

// Why the program cannot work from its folder, or empty when it can: a folder name that is
// not valid text on this system reaches the program as no name at all (or as another name),
// so the models and their files there could never be found. `folder` is the name as the
// program reads it, `folderBytes` the file system's own bytes of it (empty when unknown).
QString ProgramFolderProblem(const QString& folder, const QByteArray& folderBytes);

// The same for the running program.
QString ProgramFolderProblem();

}  // namespace kvr
