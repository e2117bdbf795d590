#pragma once

#include <QByteArray>
#include <QString>

// Writes the whole text so that a failure never leaves a half-written file in place of a good
// one: it goes to a temporary file beside the target, which then replaces it; where the folder
// allows no temporary file the target is written in place. A symbolic link is written through to
// the file it names. Throws a FileError naming the file.
void replaceFile(const QString &path, const QByteArray &bytes);
