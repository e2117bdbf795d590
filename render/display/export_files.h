#pragma once

#include <QString>
#include <QStringList>

// Writes rows, each followed by CR LF, so that a failure never leaves a half-written file in
// place of a good one: the text goes to a temporary file beside the target, which then replaces
// it; where the folder allows no temporary file the target is written in place. A symbolic link
// is written through to the file it names. Throws a FileError naming the file.
void saveRows(const QString &path, const QStringList &rows);
