#include "render/display/plane_projection.h"

#include "model/retina_batch.h"
#include "render/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// The plane's frame as one eye sees it: centre, width and height axes, and the head axes that the
// magnification measures against.
struct EyePlane {
    Vector3 c, u, w;
    Vector3 ez, ey, ex;
};

EyePlane planeInEye(const PlaneProjection &projection, Eye eye)
{
    std::array<Vector3, 6> f;
    for (std::size_t k = 0; k < f.size(); ++k) {
        f[k] = toEyeFrame(projection.planeFrame[k], eye, projection.currentAngles[eye], k == 0);
        if (projection.reference) f[k] = toReferenceFrame(f[k], (*projection.reference)[eye]);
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

void projectPlaneInEye(Eye eye, const PlaneProjection &projection, std::optional<Magnification> magnification,
                       Grid<PixelPos> &leftPixels, Grid<Angular> &leftAngles, const DisplayFrame &frame,
                       DisplayList &list, ExportRows *plaLines)
{
    const int nx = projection.columns;
    const int ny = projection.rows;
    const double width = projection.width;
    const double height = projection.height;
    const bool circles = projection.circles;
    const bool showPlane = projection.showPlane;
    const bool showDisp = projection.showDisparity;
    const bool keepLeftPixels = showDisp || plaLines != nullptr;
    // The traces need a left pixel for every dot; the chain sizes both grids alike, but a grid
    // that does not cover the dots is refitted rather than read past its end.
    if (keepLeftPixels && (leftPixels.columns() < nx || leftPixels.rows() < ny)) leftPixels.resize(nx, ny);
    // An export also gives the left eye's exact angles, which the pixels have rounded.
    if (plaLines && (leftAngles.columns() < nx || leftAngles.rows() < ny)) leftAngles.resize(nx, ny);

    const EyePlane p = planeInEye(projection, eye);
    const EyeAngles *reference = projection.reference ? &(*projection.reference)[eye] : nullptr;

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
        if (magnification) magnifyAll(these, p.ex, p.ey, p.ez, magnification->x, magnification->y);
        angularCoordinatesAll(these, projection.system, units);
        toDisplayUnitsAll(units, reference);
        for (int k = 0; k < size; ++k) pixels[k] = frame.mapToPixel(angles[k].h, angles[k].v);

        for (int k = 0; k < size; ++k, step(firstI, firstJ)) {
            const int i = firstI, j = firstJ;
            // The trace below changes the pen, so every dot sets its own colours.
            list.setPen(eye == LeftEye ? palette::leftEye : palette::rightEye);
            list.setBrush(palette::white);

            const Angular a = angles[k];
            const PixelPos px = pixels[k];
            if (showPlane) drawDot(list, px);

            if (eye == LeftEye) {
                if (keepLeftPixels) leftPixels.at(i, j) = px;
                if (plaLines) leftAngles.at(i, j) = a;
                continue;
            }
            if (!keepLeftPixels) continue;
            const PixelPos left = leftPixels.at(i, j);
            if (showDisp) {
                list.setPen(palette::yellow);
                list.setBrush(palette::black);
                list.moveTo(left.x, left.y);
                list.lineTo(px.x, px.y);
                if (!showPlane) drawDot(list, left);
            }
            if (plaLines) {
                const double perUnit = frame.pixelsPerUnit;
                const long long xl = left.x, yl = left.y;
                const Angular l = leftAngles.at(i, j);
                double g = 0.0, hd = 0.0;
                gridOffsets(i, j, nx, ny, width, height, circles, g, hd);
                const PlaneFrame &plane = projection.planeFrame;
                const Vector3 position = plane[0] + g * plane[1] + hd * plane[2];
                plaLines->append(planeRow(i, j, position,
                                          {static_cast<double>(xl - frame.centerX) / perUnit * 90.0,
                                           static_cast<double>(frame.centerY - yl) / perUnit * 90.0,
                                           a.h * 90.0, -a.v * 90.0},
                                          {l.h * 90.0, -l.v * 90.0, a.h * 90.0, -a.v * 90.0}));
            }
        }
    }
}
