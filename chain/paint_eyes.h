#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "render/bitmap.h"
#include "render/display_list.h"

namespace quelm::chain {

// The eye view of the current posture, with the plane's dots as they stand in planeDots while the
// plane or its disparity traces are shown, recorded for a bitmap of the given client size.
void drawEyes(ControlStore &controls, const ProgramState &state, render::Size clientSize,
              render::DisplayList &list);

// One repaint of the eye view into its bitmap; a call while it is being painted returns at once.
void paintEyes(ControlStore &controls, ProgramState &state, render::Size clientSize,
               render::Bitmap &eyesBitmap, render::DisplayList &list);

} // namespace quelm::chain
