#pragma once

#include "chain/control_store.h"

namespace quelm::chain {

// What the pages' reactions ask of the program: the controls, the two angle computations, the
// drawing steps of the refresh chain, and the mark that the current posture is being copied into
// the Reference page.
class Shell {
  public:
    virtual ~Shell() = default;
    virtual ControlStore &controls() = 0;
    virtual void computeHHAngles() = 0;
    virtual void computeCSHHAngles() = 0;
    // paintLines, then the display shows the new picture at once. For changes that do not show in
    // the eye view.
    virtual void refreshDisplay() = 0;
    // refreshDisplay, then paintEyes, and the eye view shows its new picture at once.
    virtual void FullRefresh() = 0;
    // Set while the Eye Position page copies its posture into the Reference page.
    virtual bool &copyingToReference() = 0;
};

} // namespace quelm::chain
