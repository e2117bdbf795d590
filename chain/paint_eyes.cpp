/*
 * Records the eye view from the current angles and the plane's dots as a list of primitives, and
 * repaints its bitmap from that list under a busy mark.
 */
#include "chain/paint_eyes.h"

#include "chain/scope_guard.h"
#include "render/canvas_raster.h"
#include "render/eyes/eye_view.h"

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

void drawEyes(ControlStore &controls, const ProgramState &state, Size clientSize, DisplayList &list)
{
    const bool alignPlanes = controls.ticked(Ctl::DrAlignX);
    const bool showDots = controls.ticked(Ctl::ShowPlane) || controls.ticked(Ctl::ShowPlaneDisp);
    render::drawEyes(state.currentAngles, alignPlanes, showDots ? &state.planeDots : nullptr, clientSize,
                     list);
}

void paintEyes(ControlStore &controls, ProgramState &state, Size clientSize, Bitmap &eyesBitmap,
               DisplayList &list)
{
    if (state.paintingEyes) return;
    BusyMark busy(state.paintingEyes);
    ++state.eyesRepaints;
    list.clear();
    // Declared after the busy mark and so run before it clears: whatever was recorded, even by a
    // drawing that throws, is rasterised while the mark still holds.
    const ScopeGuard flush([&] { rasterize(list, eyesBitmap); });
    drawEyes(controls, state, clientSize, list);
}

} // namespace quelm::chain
