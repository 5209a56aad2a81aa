#include "file_bytes.h"

#include <QFile>
#include <QSaveFile>

namespace kvr {

std::optional<std::string> ReadFileBytes(const QString& path, QString* error) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return bytes.toStdString();
    }
    if (error) *error = file.errorString();
    return std::nullopt;
}

bool SaveFileBytes(const QString& path, std::string_view bytes, QString* error) {
    QSaveFile file(path);
    const auto size = static_cast<qint64>(bytes.size());
    // commit() flushes the buffered bytes without checking it, so a full disk would replace
    // the old file by a cut or empty one and still report success: the bytes go out and the
    // file's error state is checked before the temporary file may replace the old one.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes.data(), size) == size &&
        file.flush() && file.error() == QFileDevice::NoError && file.commit()) {
        return true;
    }
    // The reason before anything else can replace it; the destructor then drops the
    // temporary file.
    if (error) *error = file.errorString();
    return false;
}

}  // namespace kvr
