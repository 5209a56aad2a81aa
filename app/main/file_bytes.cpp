/*
 * Reads a whole file into a std::string, and writes one through QSaveFile, which replaces the
 * target only on commit.
 */
#include "file_bytes.h"

#include <QFile>
#include <QSaveFile>

namespace kvr {

std::optional<std::string> ReadFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A read error after a successful open also gives nullopt, not partial bytes.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes.toStdString();
}

bool SaveFileBytes(const QString& path, std::string_view bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const auto size = static_cast<qint64>(bytes.size());
    // A short write cancels the save, so the old file stays.
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace kvr
