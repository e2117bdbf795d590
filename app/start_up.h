#pragma once

#include <QString>
#include <memory>

namespace quelm::app {

class TFormDisplay;
class TFormEyes;
class TFormMain;
class WindowPlacement;

// The three windows in their creation order; the control window first, since its creation makes
// the bitmaps that the other two draw into.
struct Windows {
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormEyes> eyes;
    std::unique_ptr<TFormDisplay> display;
    // Shown windows only; owned by the control window.
    WindowPlacement *placement = nullptr;
    Windows();
    ~Windows();
};

struct StartOptions {
    // Headless (the renderer, the tests): nothing is shown or placed.
    bool show = true;
    // The settings file to load instead of the one beside the executable.
    QString settingsPath;
};

// Creates the windows, shows them, applies the settings file and places the windows side by side.
std::unique_ptr<Windows> startUp(const StartOptions &options);

} // namespace quelm::app
