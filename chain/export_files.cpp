#include "chain/export_files.h"

#include "format/replace_file.h"

void saveRows(const QString &path, const ExportRows &rows)
{
    QByteArray bytes;
    for (const ExportRow &row : rows) {
        bytes += row.text.toUtf8();
        bytes += "\r\n";
    }
    replaceFile(path, bytes);
}
