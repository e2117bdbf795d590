#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace quelm::format {

// Takes one piece of a text that is being written.
using TextWriter = std::function<void(const char *data, std::size_t size)>;

// Where a text made piece by piece goes, to take the place of what was there only once it is
// whole: a file replaced on disk (desktop/replace_file.h), a download of a page. Its pieces are
// written as they come; commit() puts the text in place, and a target destroyed without it leaves
// the old one as it was. Every step throws a FileError naming the target.
class TextTarget {
  public:
    virtual ~TextTarget() = default;
    virtual void write(const char *data, std::size_t size) = 0;
    virtual void commit() = 0;
};

// Opens the target a name (UTF-8) names, for a text that is to replace it; throws a FileError
// naming it.
using OpenTarget = std::function<std::unique_ptr<TextTarget>(const std::string &name)>;

} // namespace quelm::format
