#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/plane_axes.h"

#include <optional>
#include <utility>

namespace quelm::chain {

// The plane's dots across and down as the repaint reads them, none while a count is empty or
// below 2; a ConversionError for a count that is no number or a plane above the limit of dots.
std::optional<std::pair<int, int>> planeDotCounts(const ControlStore &controls);

// Sizes planeDots / planeDotPixels, runs the three alignments at their places, reads centre,
// orientation and half-extents, and places the dots. Skipped whole (returns false, nothing
// touched) while neither the plane nor its disparity traces are shown.
bool buildTargetPlane(ControlStore &controls, ProgramState &state, model::PlaneFrame &planeFrame);

} // namespace quelm::chain
