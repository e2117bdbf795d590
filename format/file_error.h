#pragma once

#include <QString>
#include <stdexcept>

namespace quelm::format {

// A file the program was asked to write and could not.
class FileError : public std::runtime_error {
  public:
    explicit FileError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

} // namespace quelm::format
