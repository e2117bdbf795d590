#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/plane_axes.h"
#include "render/canvas_raster.h"
#include "render/display/display_frame.h"
#include "render/display/export_row.h"

namespace quelm::chain {

// The stages of the display's repaint as the chain runs them: each reads its inputs from the
// controls at the moment the stage needs them, so that a text that fails to convert stops the
// repaint there, and hands them to the drawing stage of the same name as plain values.

// The frame set-up, with the epipolar alignments that DrAlignX and DrAlignY ask for.
render::DisplayFrame setUpFrame(ControlStore &controls, const ProgramState &state, render::Size clientSize,
                                render::DisplayList &list);

// The epipolar layers that DrEpiLin, DrDots and DrDisp ask for, dEpipolar degrees apart; a text
// that is not a number (an empty edit too) means a right angle between the planes. A painter of
// the list's bitmap draws what is finished while the planes are worked out.
// The spacing of the epipolar planes in degrees as a repaint reads it (90 for a text that is none).
double epipolarSpacing(const ControlStore &controls);

void drawEpipolar(ControlStore &controls, const ProgramState &state, const render::DisplayFrame &frame,
                  render::DisplayList &list, render::RowSink *epiLines,
                  render::ListPainter *painter = nullptr);

// The coordinate squares, SquareDist degrees apart, while DrSquares is ticked; unticked, the
// spacing is not read at all.
void drawCoordinateSquares(ControlStore &controls, const render::DisplayFrame &frame,
                           render::DisplayList &list);

// The target plane as each eye sees it, left eye first, while the plane or its disparity traces
// are shown and the plane has dots. Each eye's magnification is read just before its image is
// drawn, so a bad right-eye value leaves the left eye's image in the picture.
void projectTargetPlane(ControlStore &controls, ProgramState &state, const model::PlaneFrame &planeFrame,
                        const render::DisplayFrame &frame, render::DisplayList &list,
                        render::RowSink *plaLines);

} // namespace quelm::chain
