#pragma once

#include "model/plane_axes.h"
#include "model/retina.h"
#include "render/display/display_frame.h"
#include "render/display/export_row.h"
#include "render/grid.h"

#include <optional>

namespace quelm::render {

// What the projection of the target plane draws, as read for one repaint.
struct PlaneProjection {
    model::PlaneFrame planeFrame{};
    // The dot grid's columns and rows (at least two each).
    int columns = 0;
    int rows = 0;
    // Half-extents along the plane's width and height axes.
    double width = 0.0;
    double height = 0.0;
    bool circles = false;       // MakeCircles
    bool showPlane = false;     // ShowPlane: the dots
    bool showDisparity = false; // ShowPlaneDisp: the traces from each left-eye dot to its right-eye image
    model::CoordSystem system = model::CoordSystem::Fick;
    model::EyePair currentAngles{};
    // The reference posture, while it is in use.
    std::optional<model::EyePair> reference;
};

// One eye's horizontal and vertical magnification, while magnification is on.
struct Magnification {
    double x = 1.0;
    double y = 1.0;
};

// The target plane as one eye sees it. The left eye goes first: it keeps each dot's pixel in
// leftPixels and, while an export runs, its exact angles in leftAngles, from which the right eye
// draws the disparity traces and makes the export rows. While an export runs, plaLines is given
// one row per dot, in blocks formatted on the threads that drew them; otherwise it is null.
void projectPlaneInEye(model::Eye eye, const PlaneProjection &projection,
                       std::optional<Magnification> magnification, Grid<PixelPos> &leftPixels,
                       Grid<model::Angular> &leftAngles, const DisplayFrame &frame, DisplayList &list,
                       RowSink *plaLines);

} // namespace quelm::render
