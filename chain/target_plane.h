#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/vector3.h"

#include <array>

// The plane's centre, width axis u, height axis v and the head axes (0,0,1), (0,1,0), (1,0,0),
// in this order; only the first is a position.
using PlaneFrame = std::array<Vector3, 6>;

// Sizes planeDots / planeDotPixels, runs the three alignments at their places, reads centre,
// orientation and half-extents, and places the dots. Skipped whole (returns false, nothing
// touched) while neither the plane nor its disparity traces are shown.
bool buildTargetPlane(Controls &controls, ProgramState &state, PlaneFrame &planeFrame);
