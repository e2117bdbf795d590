#pragma once

#include <stdexcept>
#include <string>

namespace quelm::format {

// A file the program was asked to write and could not; the message in UTF-8.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace quelm::format
