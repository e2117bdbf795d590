#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"

// What the pages' handlers ask of the program: the published computations and drawing steps of
// the control window, and the state beside the controls.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual Controls &controls() = 0;
    virtual ProgramState &state() = 0;
    virtual void computeHHAngles() = 0;
    virtual void computeCSHHAngles() = 0;
    virtual void paintLines() = 0;
    virtual void paintEyes() = 0;
    // Repaint a window at once from its bitmap.
    virtual void repaintDisplay() = 0;
    virtual void repaintEyes() = 0;
    // paintLines, repaint of the display, paintEyes, repaint of the eye view.
    virtual void FullRefresh() = 0;
};
