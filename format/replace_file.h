#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>

namespace quelm::format {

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
// `produce` is called once and hands the text to `write` in pieces. An exception from `produce`
// leaves the target as it was and goes on to the caller.
void replaceFile(const QString &path, const std::function<void(const TextWriter &write)> &produce);

// One such replacement held open while its text is made elsewhere: the pieces are written as they
// come, and the target changes only at commit(), with every guarantee of replaceFile. Destroyed
// without a commit, or after a failure, it leaves the target as it was and nothing beside it; a
// failure gives back the room the new text took at once. Where the target is written in place,
// the text is held whole until the commit (taken back from the new file where it was already
// written there), since its room is taken before the old text changes. Every step throws a
// FileError naming the file, and after one failure every later step throws it again.
class FileReplacement {
  public:
    explicit FileReplacement(const QString &path);
    ~FileReplacement();
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    void write(const char *data, std::size_t size);
    void commit();

  private:
    struct State;
    std::unique_ptr<State> d_;
};

} // namespace quelm::format
