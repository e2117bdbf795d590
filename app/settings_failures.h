#pragma once

#include <QString>
#include <exception>
#include <vector>

namespace quelm::chain {
class ControlStore;
} // namespace quelm::chain

namespace quelm::app {

// The failures that applying the settings file PATH met, in one message: the values the program
// could not read named by their text, their field's caption and page ("The settings file '…'
// holds a value Quelm cannot read: 'abc' in "Width" (Target Plane)"), each field once, then every
// other distinct failure as it is reported. The texts are the store's.
QString settingsFailureMessage(const QString &path, const std::vector<std::exception_ptr> &failures,
                               const chain::ControlStore &controls);

} // namespace quelm::app
