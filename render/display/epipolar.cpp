#include "render/display/epipolar.h"

#include "format/conversion_error.h"
#include "model/floor_int.h"
#include "render/palette.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

namespace {

constexpr double pi = std::numbers::pi;
// The table of the right eye's samples holds 181 planes.
constexpr int maxPlanesPerSide = 90;

// The right eye's samples of the current repaint, one line per plane j = -90 … 90, so that the
// left eye's nearest-sample scan walks one contiguous line. Kept between repaints only to spare
// an allocation; every plane that is read has been written earlier in the same repaint.
using EpipolarSamples = std::array<EpiLine, 2 * maxPlanesPerSide + 1>;
EpipolarSamples &epipolarSamples()
{
    static EpipolarSamples table;
    return table;
}

// Clamps away the rounding errors near the poles before an arcsine.
double clampUnit(double x)
{
    return std::max(std::min(x, 1.0), -1.0);
}

} // namespace

void drawEpipolar(const EpipolarLayers &layers, const EyePair &currentAngles, const DisplayFrame &frame,
                  DisplayList &list, ExportRows *epiLines)
{
    if (layers.spacing == 0.0)
        throw ConversionError(QStringLiteral("Division by zero: the epipolar line spacing is 0"));
    // Planes on each side of the middle one; a negative spacing gives none at all.
    const int n = std::min(roundHalfEvenToInt(90.0 / layers.spacing), maxPlanesPerSide);
    if (n < 0) return;
    const bool drawLines = layers.lines;

    // θ depends on the sample alone, the same for every plane of both eyes.
    std::array<double, 2 * epiSamplesPerSide + 1> cosTheta{}, sinTheta{};
    for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
        const double theta = (3 * i / 180.0) * pi + frame.alignOffsetX;
        cosTheta[i + epiSamplesPerSide] = std::cos(theta);
        sinTheta[i + epiSamplesPerSide] = std::sin(theta);
    }

    EpipolarSamples &table = epipolarSamples();
    constexpr std::size_t count = std::tuple_size_v<EpiLine>;
    EpiLine leftLine;
    std::array<PixelPos, count> pixels;
    for (const Eye eye : {RightEye, LeftEye}) {
        const EyeAngles &angles = currentAngles[eye];
        const double sinH = std::sin(angles.horizontal), cosH = std::cos(angles.horizontal);
        const double sinT = std::sin(angles.torsion), cosT = std::cos(angles.torsion);
        // The eye frame's lateral and vertical axes, as rows against the plane's direction.
        const double a1 = cosT * sinH, a2 = cosT * cosH, a3 = -sinT;
        const double b1 = -sinT * sinH, b2 = -sinT * cosH, b3 = -cosT;
        const QRgb colour = eye == LeftEye ? palette::leftEye : palette::rightEye;

        for (int j = -n; j <= n; ++j) {
            const double phi = (j * layers.spacing / 180.0) * pi + angles.vertical + frame.alignOffsetY;
            const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
            EpiLine &rightLine = table[j + maxPlanesPerSide];
            // The samples of one plane do not depend on each other: each pass runs one step for all of
            // them, so the processor overlaps their arcsines and cosines instead of waiting out one
            // sample's chain of them before it starts the next. The list is written in sample order.
            std::array<double, count> hs, cosHs, vs;
            for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
                const double cosTh = cosTheta[i + epiSamplesPerSide];
                const double sinTh = sinTheta[i + epiSamplesPerSide];
                const double x1 = a1 * cosPhi * cosTh + a2 * sinTh + a3 * sinPhi * cosTh;
                hs[i + epiSamplesPerSide] = std::asin(clampUnit(x1));
            }
            for (std::size_t k = 0; k < count; ++k) cosHs[k] = std::cos(hs[k]);
            for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
                const double cosTh = cosTheta[i + epiSamplesPerSide];
                const double sinTh = sinTheta[i + epiSamplesPerSide];
                const double y1 =
                    (b1 * cosPhi * cosTh + b2 * sinTh + b3 * sinPhi * cosTh) / cosHs[i + epiSamplesPerSide];
                vs[i + epiSamplesPerSide] = std::asin(clampUnit(y1));
            }
            // The right eye's line stays in the table for the left eye's pass.
            EpiLine &samples = eye == RightEye ? rightLine : leftLine;
            for (std::size_t k = 0; k < count; ++k) samples[k] = EpiPoint{hs[k] / pi * 2, vs[k] / pi * 2};
            if (drawLines)
                for (std::size_t k = 0; k < count; ++k)
                    pixels[k] = frame.mapToPixel(samples[k].dx, samples[k].dy);

            for (int i = -epiSamplesPerSide; i <= epiSamplesPerSide; ++i) {
                const EpiPoint sample = samples[i + epiSamplesPerSide];
                list.setPen(colour);
                if (drawLines) {
                    const PixelPos p = pixels[i + epiSamplesPerSide];
                    if (i == -epiSamplesPerSide)
                        list.moveTo(p.x, p.y);
                    else
                        list.lineTo(p.x, p.y);
                }
                if (eye == LeftEye)
                    drawEpipolarDot(sample, rightLine, layers.dots, frame, list, epiLines, i, j);
            }
        }
    }
}

} // namespace quelm::render
