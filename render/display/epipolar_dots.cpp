/*
 * Pairs a left-eye sample with a point on the right eye's line of the same plane, then records and
 * draws that pair. Control runs from the visibility test through the match to the export row and
 * then the display list, so a sample off the bitmap leaves neither row nor mark. Nothing is kept
 * between calls.
 */
#include "render/display/epipolar_dots.h"

#include "render/display/export_row.h"
#include "render/palette.h"

namespace quelm::render {

using namespace quelm::model;

EpiPoint matchOnRightLine(EpiPoint sample, const EpiLine &rightLine)
{
    // 30 exceeds any squared distance within the display range, so some sample always wins.
    double bound = 30.0;
    int nearest = epiSamplesPerSide; // sample 0, should nothing come nearer than the bound
    for (int k = 0; k < static_cast<int>(rightLine.size()); ++k) {
        const double ex = rightLine[k].dx - sample.dx;
        const double ey = rightLine[k].dy - sample.dy;
        const double e = ex * ex + ey * ey;
        if (e < bound) {
            bound = e;
            nearest = k;
        }
    }

    const EpiPoint a = rightLine[nearest];
    const EpiPoint b = rightLine[nearest > 0 ? nearest - 1 : 1];
    const double ux = b.dx - a.dx;
    const double uy = b.dy - a.dy;
    const double length2 = ux * ux + uy * uy;
    // Coinciding samples give no direction to project on; the nearest sample is the match.
    const double tau = length2 == 0.0 ? 0.0 : ((sample.dx - a.dx) * ux + (sample.dy - a.dy) * uy) / length2;
    // tau is not held to 0 … 1, so the match may lie beyond a: with a.dx 0.2, b.dx 0.1, sample.dx
    // 0.23 and every dy 0, tau is -0.3 and the match's dx 0.23.
    return {a.dx + ux * tau, a.dy + tau * uy};
}

void drawEpipolarDot(EpiPoint sample, const EpiLine &rightLine, EpiDotOptions options,
                     const DisplayFrame &frame, DisplayList &list, ExportRows *epiLines, int i, int j)
{
    if (!options.dots && !options.traces) return;
    const double px = sample.dx * frame.pixelsPerUnit;
    const double py = sample.dy * frame.pixelsPerUnit;
    const double cx = frame.centerX;
    const double cy = frame.centerY;
    // Tests the left sample alone; its match may fall outside the bitmap. A NaN fails the
    // comparisons and is dropped too.
    if (!(-cx < px && px < cx && -cy < py && py < cy)) return;

    const EpiPoint match = matchOnRightLine(sample, rightLine);
    // dy grows downwards, the row's verticals upwards: a dy of 0.1 goes in as -9 degrees.
    if (epiLines)
        epiLines->push_back(
            epipolarRow(i, j, {sample.dx * 90, -sample.dy * 90, match.dx * 90, -match.dy * 90}));

    const PixelPos at = frame.mapToPixel(sample.dx, sample.dy);
    const PixelPos matched = frame.mapToPixel(match.dx, match.dy);
    list.setPen(palette::silver);
    if (options.traces) {
        // Drawn towards the sample, because drawPlane's next lineTo carries the eye's line on from
        // there.
        list.moveTo(matched.x, matched.y);
        list.lineTo(at.x, at.y);
        if (!options.dots) {
            list.setPen(palette::white);
            list.setBrush(palette::black);
            drawDot(list, at);
        }
    }
    // The squares follow the trace so that they cover its ends.
    if (options.dots) {
        list.setBrush(palette::white);
        list.setPen(palette::leftEye);
        drawDot(list, at);
        list.setPen(palette::rightEye);
        drawDot(list, matched);
    }
}

} // namespace quelm::render
