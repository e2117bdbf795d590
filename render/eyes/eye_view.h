#pragma once

#include "model/eye_angles.h"
#include "model/vector3.h"
#include "render/display_list.h"
#include "render/grid.h"

namespace quelm::render {

// The drawing of the two eyes from above and from the side, with the fan of epipolar planes
// (turned by the left eye's elevation when alignPlanes is set) and the target plane's dots when
// there are any to show (null: none), recorded for a bitmap of the given client size.
void drawEyes(const model::EyePair &currentAngles, bool alignPlanes, const Grid<model::Vector3> *planeDots,
              Size clientSize, DisplayList &list);

} // namespace quelm::render
