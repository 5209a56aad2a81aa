/*
 * Writes Save Graph's picture and data text without touching either target until both are fully on
 * disk. The picture is encoded to BMP in memory, each file's bytes go into its own temporary file
 * in the target's folder with the target's permissions, and only then are the two temporaries
 * renamed over name.bmp and name.txt. A failure before the renames leaves both targets as they
 * were, and the temporaries are removed when their owners go out of scope.
 */
#include "chart_export.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace kvr {
namespace {

// Always returns false, so a caller can report and fail in one statement.
bool Fail(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}

// The permissions the file gets: those of the file it replaces, or what a new file gets
// (temporary files are made readable by their owner only).
mode_t ExportMode(const QString& target) {
    // Only a regular file's mode is copied; 07777 keeps the setuid, setgid and sticky bits with
    // the permissions.
    struct stat existing {};
    if (::stat(QFile::encodeName(target).constData(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    // The umask can only be read by setting it, so it is put straight back. With a mask of 022 a
    // new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A complete copy of `bytes` in a temporary file beside `target`, or null.
std::unique_ptr<QTemporaryFile> WriteBeside(const QString& target, const QByteArray& bytes,
                                            QString* error) {
    const QFileInfo info(target);
    if (info.isDir()) {
        Fail(error, target + " is a folder.");
        return nullptr;
    }
    // Same folder as the target, so the later rename stays on one file system.
    auto file = std::make_unique<QTemporaryFile>(info.absoluteDir().filePath(".kvr-export-XXXXXX"));
    if (!file->open()) {
        Fail(error, file->errorString());
        return nullptr;
    }
    // The fsync puts the bytes on disk before any rename can expose them under the target's name.
    if (file->write(bytes) != bytes.size() || !file->flush() ||
        ::fchmod(file->handle(), ExportMode(target)) != 0 || ::fsync(file->handle()) != 0) {
        Fail(error, file->errorString());
        return nullptr;
    }
    file->close();
    return file;
}

bool Replace(QTemporaryFile& written, const QString& target, QString* error) {
    if (std::rename(QFile::encodeName(written.fileName()).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        return Fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // The file now lives under the target's name; without this the QTemporaryFile would try to
    // remove it when destroyed.
    written.setAutoRemove(false);
    return true;
}

}  // namespace

// Other_Control covers the C0 and C1 controls, such as LF, CR and TAB.
bool IsUsableExportName(const QString& name) {
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control) return false;
    }
    return true;
}

bool SaveChartExport(const QString& baseName, const QImage& picture, const QString& dataText,
                     QString* error) {
    const QString bmpPath = baseName + ".bmp";
    const QString txtPath = baseName + ".txt";

    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // Encoding in memory first means a bad picture fails before any file is made.
    if (picture.isNull() || !picture.save(&buffer, "BMP")) {
        return Fail(error, "The chart picture could not be made.");
    }
    const QByteArray text = dataText.toLatin1() + "\r\n";

    // Both temporaries are complete before the first rename; an early return destroys them and so
    // deletes them.
    const std::unique_ptr<QTemporaryFile> bmpFile = WriteBeside(bmpPath, bmp, error);
    if (!bmpFile) return false;
    const std::unique_ptr<QTemporaryFile> txtFile = WriteBeside(txtPath, text, error);
    if (!txtFile) return false;
    return Replace(*bmpFile, bmpPath, error) && Replace(*txtFile, txtPath, error);
}

}  // namespace kvr
