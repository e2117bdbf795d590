#pragma once

#include "chain/controls.h"
#include "model/eye_angles.h"

namespace quelm::chain {

// The current posture from the Eye Position page, and the display scale from Magni. Under
// Donders' law the law's torsion is written back through the torsion scroll bars first, so the
// torsion that reaches the renderers is the quantised one read back from the edits.
void computeHHAngles(ControlStore &controls, model::EyePair &currentAngles, double &displayScale);

// The same rules on the Reference page; the display scale is left alone.
void computeCSHHAngles(ControlStore &controls, model::EyePair &referenceAngles);

} // namespace quelm::chain
