#pragma once

#include <QSize>
#include <exception>

class QWidget;

namespace quelm::chain {
class Controls;
} // namespace quelm::chain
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

// Every key of the settings file applied to the controls and the windows, in the order of
// loading. A missing key, or an integer or boolean that does not read as an integer, takes its
// default. One key that fails does not stop the others: the first failure is returned, for the
// caller to report once the picture is drawn. The busy marks and the refresh are the caller's.
std::exception_ptr applySettings(const format::SettingsDocument &document, chain::Controls &controls,
                                 const SettingsWindows &windows);

// The display's outer size that applying the document gives it on a desktop of the size DESKTOP
// (all screens together): the stored size within the desktop and never below the display's
// minimum; an integer that does not read takes the default.
QSize storedDisplaySize(const format::SettingsDocument &document, QSize desktop);

// The controls and the windows' placement written into the document, key by key in the order of
// the file.
void collectSettings(const chain::Controls &controls, const SettingsWindows &windows,
                     format::SettingsDocument &document);

} // namespace quelm::app
