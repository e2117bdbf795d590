#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>

// Writes the whole text so that a failure never leaves a half-written file in place of a good
// one. The text goes to a new file beside the target, which then replaces it with the target's
// owner, group and mode; where the folder takes no new file, where those cannot be given to it,
// where the file has other names (hard links), and for what is not a plain file, the target is
// written in place once the room for the new text is taken. A symbolic link is written through to
// the file it names, which is made if it is missing. Throws a FileError naming the file.
void replaceFile(const QString &path, const QByteArray &bytes);

// Takes one piece of a text that is being written.
using TextWriter = std::function<void(const char *data, std::size_t size)>;

// The same for a text made piece by piece as it is written, such as an export of many rows:
// `produce` is called once and hands the text to `write` in pieces, each written as it comes,
// with every guarantee above. An exception from `produce` leaves the target as it was and goes on
// to the caller. Where the target is written in place, the text is held whole first (taken back
// from the new file where it was already written there), since its room is taken before the old
// text changes.
void replaceFile(const QString &path, const std::function<void(const TextWriter &write)> &produce);
