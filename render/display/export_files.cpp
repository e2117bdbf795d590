#include "render/display/export_files.h"

#include "format/file_error.h"

#include <QSaveFile>

void saveRows(const QString &path, const QStringList &rows)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, file.errorString()));
    QByteArray bytes;
    for (const QString &row : rows) {
        bytes += row.toUtf8();
        bytes += "\r\n";
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, file.errorString()));
}
