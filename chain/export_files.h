#pragma once

#include <QString>
#include <QStringList>

// Writes rows, each followed by CR LF, replacing the file whole (format/replace_file.h).
void saveRows(const QString &path, const QStringList &rows);
