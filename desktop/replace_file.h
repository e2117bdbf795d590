#pragma once

#include "format/text_target.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quelm::desktop {

// Writes the whole text so that a failure never leaves a half-written file in place of a good
// one. The text goes to a new file beside the target, which then replaces it with the target's
// owner, group and mode; where the folder takes no new file, where those cannot be given to it,
// where the file has other names (hard links), and for what is not a plain file, the target is
// written in place once the room for the new text is taken. A symbolic link is written through to
// the file it names, which is made if it is missing. The path is the file name's bytes (UTF-8 on
// this system). Throws a format::FileError naming the file.
void replaceFile(const std::string &path, std::string_view bytes);

// The same for a text made piece by piece as it is written, such as an export of many rows:
// `produce` is called once and hands the text to `write` in pieces. An exception from `produce`
// leaves the target as it was and goes on to the caller.
void replaceFile(const std::string &path,
                 const std::function<void(const format::TextWriter &write)> &produce);

// One such replacement held open while its text is made elsewhere: the pieces are written as they
// come, and the target changes only at commit(), with every guarantee of replaceFile. Destroyed
// without a commit, or after a failure, it leaves the target as it was and nothing beside it; a
// failure gives back the room the new text took at once. Where the target is written in place,
// the text is held whole until the commit (taken back from the new file where it was already
// written there), since its room is taken before the old text changes. Every step throws a
// FileError naming the file, and after one failure every later step throws it again.
class FileReplacement : public format::TextTarget {
  public:
    explicit FileReplacement(const std::string &path);
    ~FileReplacement() override;
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;

    void write(const char *data, std::size_t size) override;
    void commit() override;

  private:
    struct State;
    std::unique_ptr<State> d_;
};

// A FileReplacement of the path, as the core opens the files it writes (format::OpenTarget).
std::unique_ptr<format::TextTarget> openReplacement(const std::string &path);

} // namespace quelm::desktop
