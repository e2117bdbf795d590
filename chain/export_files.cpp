#include "chain/export_files.h"

#include "format/replace_file.h"

void saveRows(const QString &path, const QStringList &rows)
{
    QByteArray bytes;
    for (const QString &row : rows) {
        bytes += row.toUtf8();
        bytes += "\r\n";
    }
    replaceFile(path, bytes);
}
