#pragma once

#include <stdexcept>
#include <string>

namespace quelm::format {

// A text that the program had to read as a number and could not; the message in UTF-8.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const std::string &message) : std::runtime_error(message) {}
    std::string message() const { return what(); }
};

} // namespace quelm::format
