#pragma once

#include "model/eye_angles.h"
#include "model/vector3.h"
#include "render/display/display_frame.h"
#include "render/grid.h"

namespace quelm::chain {

// The few values that live beside the controls for the whole run of the program.
struct ProgramState {
    model::EyePair currentAngles{};
    model::EyePair referenceAngles{};
    double displayScale = 5.0;

    // Busy marks: a renderer called while its mark is set returns at once.
    bool paintingLines = false;
    bool paintingEyes = false;
    // Set while the current posture is copied into the Reference page.
    bool copyingToReference = false;

    // The target plane as last built, kept between repaints for the eye view.
    render::Grid<model::Vector3> planeDots;
    render::Grid<render::PixelPos> planeDotPixels;
    // The last dFactor text that converted to a number.
    double lastValidDFactor = 0.0;

    // How many repaints of each picture have run (not counting the ones a busy mark skipped).
    unsigned long displayRepaints = 0;
    unsigned long eyesRepaints = 0;
};

// Holds a busy mark for one scope and clears it on every way out, errors included.
class BusyMark {
  public:
    explicit BusyMark(bool &mark) : mark_(mark) { mark_ = true; }
    ~BusyMark() { mark_ = false; }
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

  private:
    bool &mark_;
};

} // namespace quelm::chain
