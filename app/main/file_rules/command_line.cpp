/*
 * Turns the program's arguments into the file to open at start-up. Only the second argument is
 * examined: outer quotes are stripped and the suffix decides the kind.
 */
#include "command_line.h"

namespace kvr {

StartupFile StartupFileFromArguments(const QStringList& arguments) {
    StartupFile file;
    if (arguments.size() < 2) return file;
    QString path = arguments.at(1);
    // At least two characters are needed, so a lone quote is kept as it stands.
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) {
        path = path.mid(1, path.size() - 2);
    }
    if (path.endsWith(QStringLiteral("kvn"), Qt::CaseSensitive)) {
        file.kind = StartupFileKind::RunFile;
    } else if (path.endsWith(QStringLiteral("kvb"), Qt::CaseSensitive)) {
        file.kind = StartupFileKind::BatchFile;
    } else {
        // An unknown suffix returns kind None with an empty path.
        return file;
    }
    file.path = path;
    return file;
}

}  // namespace kvr
