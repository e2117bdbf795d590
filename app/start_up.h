#pragma once

#include <memory>

class TFormDisplay;
class TFormEyes;
class TFormMain;

// The three windows in their creation order; the control window first, since its creation makes
// the bitmaps that the other two draw into.
struct Windows {
    std::unique_ptr<TFormMain> main;
    std::unique_ptr<TFormEyes> eyes;
    std::unique_ptr<TFormDisplay> display;
    Windows();
    ~Windows();
};

// Creates the windows, shows them, applies the settings file and places the windows side by side.
// With show == false (the headless renderer) nothing is shown or placed.
std::unique_ptr<Windows> startUp(bool show);
