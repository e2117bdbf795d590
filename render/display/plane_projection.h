#pragma once

#include "chain/controls.h"
#include "chain/target_plane.h"
#include "render/display/display_frame.h"

#include <QStringList>

// The target plane as each eye sees it (left eye first), with the disparity traces from the
// left eye's image of each dot to the right eye's. While an export runs, plaLines collects one
// row per dot; otherwise it is null.
void projectTargetPlane(Controls &controls, ProgramState &state, const PlaneFrame &planeFrame,
                        const DisplayFrame &frame, DisplayList &list, QStringList *plaLines);
