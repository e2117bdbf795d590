#include "format/replace_file.h"

#include "format/file_error.h"

#include <QSaveFile>
#include <cerrno>

void replaceFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, file.errorString()));
    // QSaveFile::commit() does not notice a write that fails only when its buffer goes to disk
    // (a full disk), and would put the truncated text in place: flush first and check.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const int error = errno;
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, qt_error_string(error)));
    }
    if (!file.commit())
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, file.errorString()));
}
