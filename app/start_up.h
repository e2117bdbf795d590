#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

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

// The same without showing anything, the settings given as a file's bytes; beforeLoad runs once the
// windows exist, before the settings are applied and drawn with.
std::unique_ptr<Windows> startUpHeadless(const QByteArray &settings,
                                         const std::function<void(Windows &)> &beforeLoad);
