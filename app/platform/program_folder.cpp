/*
 * Finds the program folder through Qt, builds paths inside it, and checks whether that folder's
 * name survives the way into text. The system's own bytes for the running program's folder are
 * read from the executable's link in /proc and compared with Qt's name encoded back to bytes. An
 * empty name or a mismatch gives the user a message.
 */
#include "program_folder.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

#include <array>

namespace kvr {
namespace {

// The bytes of the running program's folder as the system gives them.
QByteArray RunningProgramFolderBytes() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // A failed read, or a path that fills the whole buffer and so may be cut short, gives no
    // bytes, which ProgramFolderProblem takes as unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) return {};
    QByteArray bytes(path.data(), static_cast<qsizetype>(length));
    const qsizetype slash = bytes.lastIndexOf('/');
    if (slash < 0) return {};
    // "/opt/kvr/kvr" becomes "/opt/kvr"; a program at "/kvr" keeps "/" rather than an empty name.
    bytes.truncate(slash == 0 ? 1 : slash);
    return bytes;
}

}  // namespace

QString ProgramFolder() { return QCoreApplication::applicationDirPath(); }

QString ProgramFile(const QString& name) { return ProgramFolder() + "/" + name; }

QString ProgramFolderProblem(const QString& folder, const QByteArray& folderBytes) {
    // No problem when Qt gives a name and the system's bytes are either unknown or exactly the
    // bytes that name encodes to.
    if (!folder.isEmpty() && (folderBytes.isEmpty() || QFile::encodeName(folder) == folderBytes)) {
        return {};
    }
    // The system's bytes, decoded as UTF-8, are shown when known, since the name Qt gives may be
    // empty or another folder's.
    const QString shown = folderBytes.isEmpty() ? folder : QString::fromUtf8(folderBytes);
    return QStringLiteral("KVR cannot work from the folder \"%1\": its name is not valid text "
                          "on this system, so the growth models and their files there cannot be "
                          "found and no stand can be run. Move the program's files to a folder "
                          "whose name is valid text and start KVR again.")
        .arg(shown);
}

QString ProgramFolderProblem() {
    return ProgramFolderProblem(ProgramFolder(), RunningProgramFolderBytes());
}

}  // namespace kvr
