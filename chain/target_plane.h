#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/plane_axes.h"

namespace quelm::chain {

// Sizes planeDots / planeDotPixels, runs the three alignments at their places, reads centre,
// orientation and half-extents, and places the dots. Skipped whole (returns false, nothing
// touched) while neither the plane nor its disparity traces are shown.
bool buildTargetPlane(ControlStore &controls, ProgramState &state, model::PlaneFrame &planeFrame);

} // namespace quelm::chain
