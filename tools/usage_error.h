#pragma once

#include <QString>
#include <stdexcept>

// An argument of quelm-render's that cannot be used; the message names it.
class UsageError : public std::runtime_error {
  public:
    explicit UsageError(const QString &message) : std::runtime_error(message.toStdString()) {}
};
