#pragma once

#include "render/canvas_raster.h"
#include "render/display/display_frame.h"
#include "render/display/epipolar_dots.h"
#include "render/display/export_row.h"

namespace quelm::render {

// What the epipolar pass draws, as read for one repaint.
struct EpipolarLayers {
    bool lines = false; // DrEpiLin
    EpiDotOptions dots;
    double spacing = 90.0; // degrees between the epipolar planes
};

// The epipolar planes on each side of the middle one for a spacing in degrees: -1 (none at all) for
// a negative spacing, a ConversionError for 0.
int epipolarPlanesPerSide(double spacing);

// Both eyes' epipolar lines (right eye first), with the epipolar dots and disparity traces drawn
// sample by sample during the left eye's pass. A spacing of 0 is a ConversionError, raised before
// anything is drawn. While an export runs, epiLines collects one row per visible sample pair;
// otherwise it is null. With a painter of the list's bitmap, the list is drawn as far as it stands
// while the planes are worked out on several threads (the frame set-up before it, the right eye's
// lines as they come); the rest is the caller's to draw.
void drawEpipolar(const EpipolarLayers &layers, const model::EyePair &currentAngles,
                  const DisplayFrame &frame, DisplayList &list, ExportRows *epiLines,
                  ListPainter *painter = nullptr);

} // namespace quelm::render
