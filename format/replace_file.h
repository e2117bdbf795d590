#pragma once

#include <QByteArray>
#include <QString>

namespace quelm::format {

// Writes the whole text so that a failure never leaves a half-written file in place of a good
// one. The text goes to a new file beside the target, which then replaces it with the target's
// owner, group and mode; where the folder takes no new file, where those cannot be given to it,
// where the file has other names (hard links), and for what is not a plain file, the target is
// written in place once the room for the new text is taken. A symbolic link is written through to
// the file it names, which is made if it is missing. Throws a FileError naming the file.
void replaceFile(const QString &path, const QByteArray &bytes);

} // namespace quelm::format
