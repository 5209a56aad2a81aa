#pragma once

// The one start-up option of KVR: the path of a run file or a batch file as the first
// argument. The shell has removed the quotes already; a pair that is still there (a path
// passed through another program) is stripped. The kind of file is told by the last three
// characters of the path, in exact case: "kvn" or "kvb". Any other path opens nothing.

#include <QString>
#include <QStringList>

namespace kvr {

enum class StartupFileKind { None, RunFile, BatchFile };

struct StartupFile {
    StartupFileKind kind = StartupFileKind::None;
    QString path;
};

// `arguments` as QCoreApplication::arguments() gives them: the program first.
StartupFile StartupFileFromArguments(const QStringList& arguments);

}  // namespace kvr
