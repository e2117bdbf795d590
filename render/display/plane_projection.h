#pragma once

#include "model/controls.h"
#include "render/display/display_frame.h"
#include "render/display/export_row.h"
#include "render/display/target_plane.h"

// The target plane as each eye sees it (left eye first), with the disparity traces from the
// left eye's image of each dot to the right eye's. While an export runs, plaLines collects one
// row per dot; otherwise it is null.
void projectTargetPlane(Controls &controls, ProgramState &state, const PlaneFrame &planeFrame,
                        const DisplayFrame &frame, DisplayList &list, ExportRows *plaLines);
