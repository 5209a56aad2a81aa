#pragma once

// Things other than a plain file, made at a file's name, for tests that prove a program
// refuses them at once instead of waiting for ever for a reader or a writer, or reading what
// is no table.
//
//   for (const NotPlainFile& kind : kNotPlainFiles) {
//       if (!MakeNotPlainFile(path, kind)) continue;  // no right to make a device
//       ... expect a message holding kind.text ...
//       RemoveNotPlainFile(path);
//   }

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string_view>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kvr::test {

struct NotPlainFile {
    const char* what;
    const char* text;  // what messages say it is
};

inline constexpr NotPlainFile kNotPlainFiles[] = {{"pipe", "is a named pipe, not a file"},
                                                  {"folder", "is a folder, not a file"},
                                                  {"device", "is a device, not a file"}};

// Makes `kind` at `path`, where nothing is. False when it cannot be made: a device (a copy of
// /dev/null) takes the right to make one, which this user may not have.
inline bool MakeNotPlainFile(const QString& path, const NotPlainFile& kind) {
    const QByteArray bytes = QFile::encodeName(path);
    const std::string_view what = kind.what;
    if (what == "pipe") return ::mkfifo(bytes.constData(), 0644) == 0;
    if (what == "folder") return QDir().mkdir(path);
    return ::mknod(bytes.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

inline bool RemoveNotPlainFile(const QString& path) {
    return QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
}

}  // namespace kvr::test
