#pragma once

#include <QString>
#include <stdexcept>

namespace quelm::format {

// A text that the program had to read as a number and could not.
class ConversionError : public std::runtime_error {
  public:
    explicit ConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace quelm::format
