#pragma once

#include "format/settings_document.h"
#include "format/settings_file.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace quelm::chain {

class ControlStore;

// A settings file the user opens in place of the settings, named NAME (a path, or a file handed
// to the web page), checked whole before a control changes, so that a file refused leaves the
// settings as they were: one not read ("The settings file '…' is not read: …. The settings stay as
// they are.") or one that holds no key of the program's throws a FileError that says so.
format::SettingsDocument documentToOpen(const std::string &name, const format::SettingsFileRead &read);

// The failures that applying the settings file NAME met, in one message: the values the program
// could not read named by their text, their field's caption and page ("The settings file '…'
// holds a value Quelm cannot read: 'abc' in "Width" (Target Plane)"), each field once, then every
// other distinct failure as DESCRIBE reports it. The texts are the store's.
std::string settingsFailureMessage(const std::string &name, const std::vector<std::exception_ptr> &failures,
                                   const ControlStore &controls,
                                   const std::function<std::string(const std::exception_ptr &)> &describe);

} // namespace quelm::chain
