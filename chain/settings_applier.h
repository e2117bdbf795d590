#pragma once

#include "chain/control_store.h"
#include "chain/picture_sizes.h"
#include "chain/settings_keys.h"
#include "format/settings_document.h"
#include "format/settings_file.h"

#include <exception>
#include <optional>
#include <string>

namespace quelm::chain {

// A key's value as the program takes it: an integer or a tick (a missing key, or one that does
// not read as an integer, takes its default).
int storedNumber(const format::SettingsDocument &document, const SettingKey &key);

// Whether the document is a settings file of the program's: it holds one of its keys at least.
bool holdsSettings(const format::SettingsDocument &document);

// Every key of the settings file that feeds a control applied to the store, in the order of
// loading, each through the store's own change, so that the pages' reactions run as they do when
// the user sets it. One key that fails does not stop the others: the first failure is returned,
// for the caller to report once the picture is drawn. The busy marks and the refresh are the
// caller's (ProgramCore::LoadSettings), and so are the windows' places.
std::exception_ptr applySettings(const format::SettingsDocument &document, ControlStore &controls);

// The display's outer size that applying the document gives it on a desktop of the size DESKTOP
// (all screens together): the stored size within the desktop and never below the display's
// minimum; an integer that does not read takes the default.
render::Size storedDisplaySize(const format::SettingsDocument &document, render::Size desktop);

// Where the windows stand, for the settings file: the control window's top and left, the
// display's outer width and height; a window that is missing gives its keys' defaults.
struct WindowPlaces {
    std::optional<int> mainTop, mainLeft, displayWidth, displayHeight;
};

// The controls and the windows' places written into the document, key by key in the order of
// the file.
void collectSettings(const ControlStore &controls, const WindowPlaces &places,
                     format::SettingsDocument &document);

// The settings file as the program writes it back: READ, the file read again as it now stands
// (format::readSettingsFile of PATH), so that whatever the program does not know stays as it was,
// with the controls and the windows' places collected into it. Nothing for a device (the null
// device, where a user sends settings to be forgotten), which is no file to replace. A file that
// cannot be read now is not to be replaced: a FileError naming PATH says why.
std::optional<format::SettingsDocument> settingsToWrite(const format::SettingsFileRead &read,
                                                        const std::string &path, const ControlStore &controls,
                                                        const WindowPlaces &places);

} // namespace quelm::chain
