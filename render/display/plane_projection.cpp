#include "render/display/plane_projection.h"

#include "format/number_parse.h"
#include "model/retina.h"
#include "model/retina_batch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr QRgb green = qRgb(0, 128, 0);
constexpr QRgb red = qRgb(255, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb yellow = qRgb(255, 255, 0);
constexpr QRgb black = qRgb(0, 0, 0);

// The plane's frame as one eye sees it: centre, width and height axes, and the head axes that the
// magnification measures against.
struct EyePlane {
    Vector3 c, u, w;
    Vector3 ez, ey, ex;
};

EyePlane planeInEye(const PlaneFrame &planeFrame, Eye eye, const ProgramState &state, bool useReference)
{
    std::array<Vector3, 6> f;
    for (std::size_t k = 0; k < f.size(); ++k) {
        f[k] = toEyeFrame(planeFrame[k], eye, state.currentAngles[eye], k == 0);
        if (useReference) f[k] = toReferenceFrame(f[k], state.referenceAngles[eye]);
    }
    return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

// Offsets along the plane's width and height axes of dot (i, j).
void gridOffsets(int i, int j, int nx, int ny, double width, double height, bool circles, double &g,
                 double &hd)
{
    g = (2.0 * i / (nx - 1) - 1.0) * width;
    hd = (2.0 * j / (ny - 1) - 1.0) * height;
    if (!circles) return;
    const int k = i % 4;
    // The outer ring is the full width, not three quarters of it.
    const double r = k == 3 ? width : width * k / 4.0;
    double theta = j * std::numbers::pi / 8.0;
    if (i > 3) theta += std::numbers::pi;
    g = std::sin(theta) * r;
    hd = std::cos(theta) * r;
}

} // namespace

void projectTargetPlane(Controls &controls, ProgramState &state, const PlaneFrame &planeFrame,
                        const DisplayFrame &frame, DisplayList &list, ExportRows *plaLines)
{
    const bool showPlane = controls.ticked(Ctl::ShowPlane);
    const bool showDisp = controls.ticked(Ctl::ShowPlaneDisp);
    if (!showPlane && !showDisp) return;
    if (state.planeDots.empty()) return;

    const int nx = state.planeDots.columns();
    const int ny = state.planeDots.rows();
    const double width = parseFloat(controls.text(Ctl::targetPlaneWidth));
    const double height = parseFloat(controls.text(Ctl::targetPlaneHeight));
    const bool circles = controls.ticked(Ctl::MakeCircles);
    const bool useReference = controls.ticked(Ctl::UseCS);
    const bool magnifying = controls.ticked(Ctl::ActivateMag);
    const CoordSystem system = controls.ticked(Ctl::UseHH) ? CoordSystem::HH : CoordSystem::Fick;
    const bool keepLeftPixels = showDisp || plaLines != nullptr;

    Grid<PixelPos> &leftPixels = state.planeDotPixels;
    // The traces need a left pixel for every dot; the stage sizes both grids alike, but a grid
    // that does not cover the dots is refitted rather than read past its end.
    if (keepLeftPixels && (leftPixels.columns() < nx || leftPixels.rows() < ny)) leftPixels.resize(nx, ny);
    // An export also gives the left eye's exact angles, which the pixels have rounded.
    Grid<Angular> leftAngles;
    if (plaLines) leftAngles.resize(nx, ny);

    for (Eye eye : {LeftEye, RightEye}) {
        const EyePlane p = planeInEye(planeFrame, eye, state, useReference);
        double magX = 1.0, magY = 1.0;
        if (magnifying) {
            magX = parseFloat(controls.text(eye == LeftEye ? Ctl::MagLEX : Ctl::MagREX));
            magY = parseFloat(controls.text(eye == LeftEye ? Ctl::MagLEY : Ctl::MagREY));
        }

        // The dots do not depend on each other: they go through the steps a batch at a time, so the
        // processor overlaps their arctangents instead of waiting out one dot's chain of them before
        // it starts the next. The list is written in dot order.
        constexpr int batch = static_cast<int>(maxBatchPoints);
        std::array<Vector3, batch> dots;
        std::array<Angular, batch> angles;
        std::array<PixelPos, batch> pixels;
        const long long count = static_cast<long long>(nx) * ny;
        // Column i, row j of the batch's first dot; the passes step through the dots from there.
        int firstI = 0, firstJ = 0;
        auto step = [ny](int &i, int &j) {
            if (++j == ny) {
                j = 0;
                ++i;
            }
        };
        for (long long first = 0; first < count; first += batch) {
            const int size = static_cast<int>(std::min<long long>(batch, count - first));
            for (int k = 0, i = firstI, j = firstJ; k < size; ++k, step(i, j)) {
                double g = 0.0, hd = 0.0;
                gridOffsets(i, j, nx, ny, width, height, circles, g, hd);
                dots[k] = Vector3{p.c.x + g * p.u.x + hd * p.w.x, p.c.y + g * p.u.y + hd * p.w.y,
                                  p.c.z + g * p.u.z + hd * p.w.z};
            }
            const std::span<Vector3> these(dots.data(), static_cast<std::size_t>(size));
            const std::span<Angular> units(angles.data(), these.size());
            if (magnifying) magnifyAll(these, p.ex, p.ey, p.ez, magX, magY);
            angularCoordinatesAll(these, system, units);
            toDisplayUnitsAll(units, useReference ? &state.referenceAngles[eye] : nullptr);
            for (int k = 0; k < size; ++k) pixels[k] = frame.mapToPixel(angles[k].h, angles[k].v);

            for (int k = 0; k < size; ++k, step(firstI, firstJ)) {
                const int i = firstI, j = firstJ;
                // The trace below changes the pen, so every dot sets its own colours.
                list.setPen(eye == LeftEye ? green : red);
                list.setBrush(white);

                const Angular a = angles[k];
                const PixelPos px = pixels[k];
                const long long x = px.x, y = px.y;
                if (showPlane) list.rectangle(x - 2, y - 2, x + 2, y + 2);

                if (eye == LeftEye) {
                    if (keepLeftPixels) leftPixels.at(i, j) = px;
                    if (plaLines) leftAngles.at(i, j) = a;
                    continue;
                }
                if (!keepLeftPixels) continue;
                const PixelPos left = leftPixels.at(i, j);
                const long long xl = left.x, yl = left.y;
                if (showDisp) {
                    list.setPen(yellow);
                    list.setBrush(black);
                    list.moveTo(xl, yl);
                    list.lineTo(x, y);
                    if (!showPlane) list.rectangle(xl - 2, yl - 2, xl + 2, yl + 2);
                }
                if (plaLines) {
                    const double perUnit = frame.pixelsPerUnit;
                    const Angular l = leftAngles.at(i, j);
                    double g = 0.0, hd = 0.0;
                    gridOffsets(i, j, nx, ny, width, height, circles, g, hd);
                    const Vector3 position = planeFrame[0] + g * planeFrame[1] + hd * planeFrame[2];
                    plaLines->append(planeRow(i, j, position,
                                              {static_cast<double>(xl - frame.centerX) / perUnit * 90.0,
                                               static_cast<double>(frame.centerY - yl) / perUnit * 90.0,
                                               a.h * 90.0, -a.v * 90.0},
                                              {l.h * 90.0, -l.v * 90.0, a.h * 90.0, -a.v * 90.0}));
                }
            }
        }
    }
}
