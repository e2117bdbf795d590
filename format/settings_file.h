#pragma once

#include "format/bytes.h"

#include <cstdint>
#include <string>

namespace quelm::format {

// What reading the settings file found.
struct SettingsFileRead {
    enum class Outcome {
        // The bytes were read. A device (the null device) is read as a file is, but it holds no
        // settings to write back: `regular` tells which.
        Read,
        // Nothing is there, also not at the end of a link: every key takes its default.
        Missing,
        // It is there and cannot be read (a folder, no permission, an error of the device).
        Unreadable,
        // It is not read on purpose: a named pipe or a socket (reading would wait for a writer that
        // may never come), more than the limit, or text in an encoding other than UTF-8.
        Refused,
    };
    Outcome outcome = Outcome::Missing;
    Bytes bytes;
    bool regular = false;
    // Why it was not read, as the end of a sentence (UTF-8): "it is a named pipe, not a file".
    std::string reason;
};

// The most a settings file may hold: many thousand times what the program writes into one, and
// small enough to read into memory whatever the file is (an endless device reads as too long).
inline constexpr std::int64_t settingsFileLimit = std::int64_t{64} * 1024 * 1024;

// Reads the file a path names (its bytes, UTF-8 on this system), following links, without ever
// waiting on it: the kind of the file is checked before it is opened, and it is opened without
// blocking, so a pipe that takes the path in between is refused too.
SettingsFileRead readSettingsFile(const std::string &path);

// The rules on the bytes themselves, for bytes that come from elsewhere than a path (a file handed
// to a page): more than the limit, or text in UTF-16 or UTF-32, is refused; the rest is read, as a
// regular file's.
SettingsFileRead readSettingsBytes(Bytes bytes);

} // namespace quelm::format
