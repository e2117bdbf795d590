#include "render/display/epipolar.h"

#include "format/conversion_error.h"
#include "model/floor_int.h"
#include "render/palette.h"
#include "render/parallel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

namespace {

constexpr double pi = std::numbers::pi;
// At most 181 planes: 90 on each side of the middle one.
constexpr int maxPlanesPerSide = 90;

// This many planes or more are worked out on several threads, a few planes to a block; below it,
// waking the pool would cost more than it saves (a plane of both eyes takes a few microseconds).
constexpr int parallelPlanes = 32;
constexpr int blockPlanes = 4;

constexpr std::size_t sampleCount = std::tuple_size_v<EpiLine>;

// Clamps away the rounding errors near the poles before an arcsine.
double clampUnit(double x)
{
    return std::max(std::min(x, 1.0), -1.0);
}

// What every plane of one repaint reads: the layers, the frame, θ's cosines and sines (θ depends
// on the sample alone, the same for every plane of both eyes) and each eye's axes.
struct EpipolarPass {
    const EpipolarLayers &layers;
    const DisplayFrame &frame;
    std::array<double, sampleCount> cosTheta{}, sinTheta{};
    struct EyeAxes {
        double vertical = 0.0;
        // The eye frame's lateral and vertical axes, as rows against the plane's direction.
        double a1 = 0.0, a2 = 0.0, a3 = 0.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
        Rgb colour = 0;
    };
    std::array<EyeAxes, 2> eyes;

    EpipolarPass(const EpipolarLayers &layers, const EyePair &currentAngles, const DisplayFrame &frame)
        : layers(layers), frame(frame)
    {
        for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
            const double theta = (3 * i / 180.0) * pi + frame.alignOffsetX;
            cosTheta[i + epiSamplesPerSide] = std::cos(theta);
            sinTheta[i + epiSamplesPerSide] = std::sin(theta);
        }
        for (const Eye eye : {RightEye, LeftEye}) {
            const EyeAngles &angles = currentAngles[eye];
            const double sinH = std::sin(angles.horizontal), cosH = std::cos(angles.horizontal);
            const double sinT = std::sin(angles.torsion), cosT = std::cos(angles.torsion);
            eyes[eye] = EyeAxes{angles.vertical, cosT * sinH,
                                cosT * cosH,     -sinT,
                                -sinT * sinH,    -sinT * cosH,
                                -cosT,           eye == LeftEye ? palette::leftEye : palette::rightEye};
        }
    }

    // One eye's samples along plane j into `samples`, and its line into `list`; for the left eye,
    // with the dots, traces and rows of its samples against the right eye's line of the plane.
    void drawPlane(Eye eye, int j, EpiLine &samples, const EpiLine *rightLine, DisplayList &list,
                   ExportRows *epiLines) const
    {
        const EyeAxes &e = eyes[eye];
        const double phi = (j * layers.spacing / 180.0) * pi + e.vertical + frame.alignOffsetY;
        const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
        // The samples of one plane do not depend on each other: each pass runs one step for all of
        // them, so the processor overlaps their arcsines and cosines instead of waiting out one
        // sample's chain of them before it starts the next. The list is written in sample order.
        std::array<double, sampleCount> hs, cosHs, vs;
        for (std::size_t k = 0; k < sampleCount; ++k) {
            const double x1 = e.a1 * cosPhi * cosTheta[k] + e.a2 * sinTheta[k] + e.a3 * sinPhi * cosTheta[k];
            hs[k] = std::asin(clampUnit(x1));
        }
        for (std::size_t k = 0; k < sampleCount; ++k) cosHs[k] = std::cos(hs[k]);
        for (std::size_t k = 0; k < sampleCount; ++k) {
            const double y1 =
                (e.b1 * cosPhi * cosTheta[k] + e.b2 * sinTheta[k] + e.b3 * sinPhi * cosTheta[k]) / cosHs[k];
            vs[k] = std::asin(clampUnit(y1));
        }
        for (std::size_t k = 0; k < sampleCount; ++k) samples[k] = EpiPoint{hs[k] / pi * 2, vs[k] / pi * 2};
        const bool drawLines = layers.lines;
        std::array<PixelPos, sampleCount> pixels;
        if (drawLines)
            frame.mapToPixels(samples.data(), sampleCount, &EpiPoint::dx, &EpiPoint::dy, pixels.data());

        // Without dots between its samples the line is one polyline in the eye's colour.
        if (eye == RightEye || (!layers.dots.dots && !layers.dots.traces)) {
            list.setPen(e.colour);
            if (drawLines) {
                list.moveTo(pixels[0].x, pixels[0].y);
                list.lines(pixels.data() + 1, sampleCount - 1);
            }
            return;
        }
        for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
            list.setPen(e.colour);
            if (drawLines) {
                const PixelPos p = pixels[i + epiSamplesPerSide];
                if (i == -epiSamplesPerSide)
                    list.moveTo(p.x, p.y);
                else
                    list.lineTo(p.x, p.y);
            }
            drawEpipolarDot(samples[i + epiSamplesPerSide], *rightLine, layers.dots, frame, list, epiLines, i,
                            j);
        }
    }

    // Planes first … end − 1 of both eyes: the right eye's lines into `right`, then the left eye's
    // with their dots into `left` (which may be the same list), each plane in order. `rightLines`
    // holds a line for each of the planes.
    void drawPlanes(int first, int end, EpiLine *rightLines, DisplayList &right, DisplayList &left,
                    ExportRows *epiLines) const
    {
        for (int j = first; j < end; ++j)
            drawPlane(RightEye, j, rightLines[j - first], nullptr, right, nullptr);
        EpiLine leftLine;
        for (int j = first; j < end; ++j)
            drawPlane(LeftEye, j, leftLine, &rightLines[j - first], left, epiLines);
    }
};

// What one block of planes gives: the right eye's part of the list and the left eye's, its rows.
struct PlaneBlock {
    std::array<EpiLine, blockPlanes> rightLines;
    DisplayList right, left;
    ExportRows rows;
};

// The blocks of the calling thread's repaints, kept between them only to spare their lists'
// allocations; every block that is read has been cleared and written earlier in the same repaint.
std::vector<PlaneBlock> &planeBlocks()
{
    thread_local std::vector<PlaneBlock> blocks;
    return blocks;
}

} // namespace

int epipolarPlanesPerSide(double spacing)
{
    if (spacing == 0.0) throw ConversionError("Division by zero: the epipolar line spacing is 0");
    return std::max(std::min(roundHalfEvenToInt(90.0 / spacing), maxPlanesPerSide), -1);
}

void drawEpipolar(const EpipolarLayers &layers, const EyePair &currentAngles, const DisplayFrame &frame,
                  DisplayList &list, ExportRows *epiLines, ListPainter *painter)
{
    const int n = epipolarPlanesPerSide(layers.spacing);
    if (n < 0) return;
    const EpipolarPass pass(layers, currentAngles, frame);
    const int planes = 2 * n + 1;

    if (planes < parallelPlanes) {
        std::array<EpiLine, parallelPlanes> rightLines;
        pass.drawPlanes(-n, n + 1, rightLines.data(), list, list, epiLines);
        return;
    }

    // The right eye's lines are joined onto the list as their blocks come; the left eye's follow
    // them all, in plane order, so the list and the rows are the ones one thread would make. This
    // thread draws the list as it grows, on its own (the pool is at work on the planes), while the
    // other threads go on with the planes: the bitmap's clearing, a memory-bound pass over the
    // whole bitmap, and the right eye's lines are then drawn in time that was spent waiting.
    const std::size_t blocks = static_cast<std::size_t>((planes + blockPlanes - 1) / blockPlanes);
    std::vector<PlaneBlock> &results = planeBlocks();
    if (results.size() < blocks) results.resize(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        results[b].right.clear();
        results[b].left.clear();
        results[b].rows.clear();
    }
    parallel::orderedBlocks(
        blocks, parallel::usableCores(),
        [&](std::size_t b) {
            PlaneBlock &block = results[b];
            const int first = -n + static_cast<int>(b) * blockPlanes;
            pass.drawPlanes(first, std::min(first + blockPlanes, n + 1), block.rightLines.data(), block.right,
                            block.left, epiLines ? &block.rows : nullptr);
        },
        [&](std::size_t b) {
            list.append(results[b].right);
            if (painter) painter->draw(list, 1);
        });
    for (std::size_t b = 0; b < blocks; ++b) {
        list.append(results[b].left);
        if (epiLines) epiLines->insert(epiLines->end(), results[b].rows.begin(), results[b].rows.end());
    }
}

} // namespace quelm::render
