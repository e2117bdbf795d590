/*
 * Collects each drawing stage's inputs from the controls and the program state and hands them to
 * render functions as plain values. setUpFrame runs first, because the drawing stages take the
 * DisplayFrame it returns. The squares and the target plane check whether they are shown before
 * they read any number, so a bad text of a hidden one cannot stop a repaint.
 */
#include "chain/display_stages.h"

#include "format/number_parse.h"
#include "render/display/coordinate_squares.h"
#include "render/display/epipolar.h"
#include "render/display/plane_projection.h"

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

DisplayFrame setUpFrame(ControlStore &controls, const ProgramState &state, Size clientSize, DisplayList &list)
{
    const FrameAlignment alignment{controls.ticked(Ctl::DrAlignX), controls.ticked(Ctl::DrAlignY)};
    return render::setUpFrame(clientSize, state.displayScale, state.currentAngles, alignment, list);
}

double epipolarSpacing(const ControlStore &controls)
{
    // Only a text that does not convert becomes 90. A text of "0" converts, so 0 itself goes on to
    // the drawing stage.
    return tryReadFloat(controls, Ctl::dEpipolar).value_or(90.0);
}

void drawEpipolar(ControlStore &controls, const ProgramState &state, const DisplayFrame &frame,
                  DisplayList &list, RowSink *epiLines, ListPainter *painter)
{
    EpipolarLayers layers;
    layers.lines = controls.ticked(Ctl::DrEpiLin);
    layers.dots = {controls.ticked(Ctl::DrDots), controls.ticked(Ctl::DrDisp)};
    // Both eyes read the same text within one repaint, so one reading serves both.
    layers.spacing = epipolarSpacing(controls);
    // The samples' rows are few: they are handed on once the layers are drawn.
    ExportRows rows;
    // The spacing is a plain number by now, so a conversion error raised while drawing would not
    // know its control; fromControl adds dEpipolar. An error also skips putRows below, so the sink
    // gets none of this call's rows.
    fromControl(Ctl::dEpipolar, [&] {
        render::drawEpipolar(layers, state.currentAngles, frame, list, epiLines ? &rows : nullptr, painter);
    });
    if (epiLines) putRows(*epiLines, rows);
}

void drawCoordinateSquares(ControlStore &controls, const DisplayFrame &frame, DisplayList &list)
{
    if (!controls.ticked(Ctl::DrSquares)) return;
    const int spacing = readInt(controls, Ctl::SquareDist);
    // readInt covers a text that is no number; this second fromControl covers a number that the
    // drawing stage rejects.
    fromControl(Ctl::SquareDist, [&] { render::drawCoordinateSquares(spacing, frame, list); });
}

void projectTargetPlane(ControlStore &controls, ProgramState &state, const PlaneFrame &planeFrame,
                        const DisplayFrame &frame, DisplayList &list, RowSink *plaLines)
{
    PlaneProjection p;
    p.showPlane = controls.ticked(Ctl::ShowPlane);
    p.showDisparity = controls.ticked(Ctl::ShowPlaneDisp);
    if (!p.showPlane && !p.showDisparity) return;
    // Tested before the width and height are read, so without dots their texts are not converted
    // and cannot fail.
    if (state.planeDots.empty()) return;

    p.planeFrame = planeFrame;
    p.columns = state.planeDots.columns();
    p.rows = state.planeDots.rows();
    p.width = readFloat(controls, Ctl::targetPlaneWidth);
    p.height = readFloat(controls, Ctl::targetPlaneHeight);
    p.circles = controls.ticked(Ctl::MakeCircles);
    if (controls.ticked(Ctl::UseCS)) p.reference = state.referenceAngles;
    const bool magnifying = controls.ticked(Ctl::ActivateMag);
    p.system = controls.ticked(Ctl::UseHH) ? CoordSystem::HH : CoordSystem::Fick;
    p.currentAngles = state.currentAngles;

    // Both eyes' calls are given this one grid, so it has to outlive a single pass of the loop.
    Grid<Angular> leftAngles;
    for (Eye eye : {LeftEye, RightEye}) {
        // Made anew for each eye, so it stays empty while magnifying is off, and then none of the
        // four magnification texts is read.
        std::optional<Magnification> magnification;
        if (magnifying)
            magnification = Magnification{readFloat(controls, eye == LeftEye ? Ctl::MagLEX : Ctl::MagREX),
                                          readFloat(controls, eye == LeftEye ? Ctl::MagLEY : Ctl::MagREY)};
        projectPlaneInEye(eye, p, magnification, state.planeDotPixels, leftAngles, frame, list, plaLines);
    }
}

} // namespace quelm::chain
