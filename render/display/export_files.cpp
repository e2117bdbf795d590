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
    // commit() does not notice a write that fails only when the buffer goes to disk (a full
    // disk), and would put the truncated file in place of the earlier one: flush and check first.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        throw FileError(QStringLiteral("Cannot write the file '%1': %2").arg(path, file.errorString()));
}
