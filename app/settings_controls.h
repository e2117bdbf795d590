#pragma once

#include "chain/settings_applier.h"

#include <exception>

class QWidget;

namespace quelm::format {
class SettingsDocument;
} // namespace quelm::format

namespace quelm::app {

// The windows whose placement the settings file holds: the control window's place and the
// display's outer size. Either may be missing; its keys are then not applied, and collected as
// their defaults.
struct SettingsWindows {
    QWidget *main = nullptr;
    QWidget *display = nullptr;
};

// The settings file's places applied to the windows, once the controls have their values
// (chain::applySettings): the control window's place within the desktop, the display's stored
// outer size (chain::storedDisplaySize). Each is attempted; the first failure is returned.
std::exception_ptr applyWindowPlaces(const format::SettingsDocument &document,
                                     const SettingsWindows &windows);

// Where the windows stand now, for collectSettings.
chain::WindowPlaces windowPlaces(const SettingsWindows &windows);

} // namespace quelm::app
