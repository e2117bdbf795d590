#pragma once

#include "render/display/display_frame.h"
#include "render/display/export_row.h"

#include <array>

namespace quelm::render {

// A point of an epipolar line in display units.
struct EpiPoint {
    double dx = 0.0;
    double dy = 0.0;
};

// One eye's 61 samples along one epipolar plane, sample -30 first, 3 degrees apart.
constexpr int epiSamplesPerSide = 30;
using EpiLine = std::array<EpiPoint, 2 * epiSamplesPerSide + 1>;

struct EpiDotOptions {
    bool dots = false;   // DrDots
    bool traces = false; // DrDisp
};

// The point of the right eye's line that a left-eye sample is paired with: the nearest right-eye
// sample (the earlier one on a tie), moved to the foot of the perpendicular on the straight line
// through it and the sample before it (after it, for the first sample). Where those two samples
// coincide, the nearest sample itself.
EpiPoint matchOnRightLine(EpiPoint sample, const EpiLine &rightLine);

// The epipolar dots, the disparity trace and the ".epi" row of one left-eye sample (sample i of
// plane j), for a sample strictly inside the bitmap. With a trace the pen is left at the sample.
void drawEpipolarDot(EpiPoint sample, const EpiLine &rightLine, EpiDotOptions options,
                     const DisplayFrame &frame, DisplayList &list, ExportRows *epiLines, int i, int j);

} // namespace quelm::render
