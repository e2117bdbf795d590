#include "render/display/plane_projection.h"

#include "model/retina_batch.h"
#include "render/palette.h"
#include "render/parallel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

namespace quelm::render {

using namespace quelm::model;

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

// What the geometry of the dots reads: plain values, the same for every dot, so that any thread
// may work out any dot.
struct DotGeometry {
    EyePlane p;
    const EyeAngles *reference;
    std::optional<Magnification> magnification;
    CoordSystem system;
    DisplayFrame frame;
    int ny;
    int nx;
    double width, height;
    bool circles;
    // Without circles, a dot's offsets are those of its column and of its row, worked out once.
    const double *columnOffsets, *rowOffsets;

    // Dots first … first + size − 1 in dot order (column i, row j is dot i · rows + j), at most
    // maxBatchPoints of them, into pixels and angles; dots is room for their positions. Each pass
    // runs one step for all of them, so the processor overlaps their arctangents instead of
    // waiting out one dot's chain of them.
    void project(long long first, int size, Vector3 *dots, PixelPos *pixels, Angular *angles) const
    {
        int i = static_cast<int>(first / ny), j = static_cast<int>(first % ny);
        for (int k = 0; k < size; ++k) {
            double g = 0.0, hd = 0.0;
            if (circles)
                gridOffsets(i, j, nx, ny, width, height, circles, g, hd);
            else
                g = columnOffsets[i], hd = rowOffsets[j];
            dots[k] = Vector3{p.c.x + g * p.u.x + hd * p.w.x, p.c.y + g * p.u.y + hd * p.w.y,
                              p.c.z + g * p.u.z + hd * p.w.z};
            if (++j == ny) j = 0, ++i;
        }
        const std::span<Vector3> these(dots, static_cast<std::size_t>(size));
        const std::span<Angular> units(angles, these.size());
        if (magnification) magnifyAll(these, p.ex, p.ey, p.ez, magnification->x, magnification->y);
        angularCoordinatesAll(these, system, units);
        toDisplayUnitsAll(units, reference);
        frame.mapToPixels(angles, these.size(), &Angular::h, &Angular::v, pixels);
    }
};

// A plane this large is worked out on several threads: below it, waking them would cost more than
// they save. They take the dots a block at a time and write each block's primitives into a list of
// its own, which this thread joins onto the display's in dot order.
constexpr long long parallelDots = 32768;
constexpr long long blockDots = 4096;

// What one block of dots gives: its primitives, and while the rows of an export are made from it,
// the angles of its dots.
struct DotBlock {
    DisplayList cells;
    std::vector<Angular> angles;
};

} // namespace

void projectPlaneInEye(Eye eye, const PlaneProjection &projection, std::optional<Magnification> magnification,
                       Grid<PixelPos> &leftPixels, Grid<Angular> &leftAngles, const DisplayFrame &frame,
                       DisplayList &list, RowSink *plaLines)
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

    std::vector<double> columnOffsets, rowOffsets;
    if (!circles) {
        double g = 0.0, hd = 0.0;
        for (int i = 0; i < nx; ++i)
            gridOffsets(i, 0, nx, ny, width, height, false, g, hd), columnOffsets.push_back(g);
        for (int j = 0; j < ny; ++j)
            gridOffsets(0, j, nx, ny, width, height, false, g, hd), rowOffsets.push_back(hd);
    }
    const DotGeometry geometry{planeInEye(projection, eye),
                               projection.reference ? &(*projection.reference)[eye] : nullptr,
                               magnification,
                               projection.system,
                               frame,
                               ny,
                               nx,
                               width,
                               height,
                               circles,
                               columnOffsets.data(),
                               rowOffsets.data()};
    const long long count = static_cast<long long>(nx) * ny;
    // A dot and its colours take a cell each; a trace, its colours and its ends six or seven.
    if (eye == LeftEye) {
        const long long cells = (showPlane ? 2 : 0) * count + (showDisp ? 7 : 0) * count;
        list.reserve(static_cast<std::size_t>(std::min<long long>(cells, 64LL << 20)));
    }

    // A block's primitives, in dot order: the same as this thread would write for those dots. The
    // left eye leaves each dot's pixel and angles in the grids, at the dot's own place.
    const bool rowsHere = plaLines && eye == RightEye;
    const bool squaresOnly = showPlane && !showDisp;
    auto draw = [&](DotBlock &block, long long first, long long end) {
        DisplayList &out = block.cells;
        out.reserve(static_cast<std::size_t>(end - first) * (1 + (showDisp ? 6 : 0)) + 4);
        if (rowsHere) block.angles.resize(static_cast<std::size_t>(end - first));
        std::array<Vector3, maxBatchPoints> dots;
        std::array<PixelPos, maxBatchPoints> pixels;
        std::array<Angular, maxBatchPoints> angles;
        for (long long d = first; d < end; d += static_cast<long long>(maxBatchPoints)) {
            const int size = static_cast<int>(std::min<long long>(maxBatchPoints, end - d));
            geometry.project(d, size, dots.data(), pixels.data(), angles.data());
            int i = static_cast<int>(d / ny), j = static_cast<int>(d % ny);
            // The trace below changes the pen, so every dot sets its own colours; without traces
            // they are in force after the first, and the dots' squares go to the list at once.
            if (squaresOnly) {
                out.setPen(eye == LeftEye ? palette::leftEye : palette::rightEye);
                out.setBrush(palette::white);
                out.squares(PrimKind::Rectangle, dotHalfSide, pixels.data(), static_cast<std::size_t>(size));
                // Nothing else to do for each dot, unless an export keeps its angles.
                if (!plaLines) continue;
            }
            for (int k = 0; k < size; ++k, (++j == ny ? (j = 0, ++i) : 0)) {
                const PixelPos px = pixels[static_cast<std::size_t>(k)];
                if (!squaresOnly) {
                    out.setPen(eye == LeftEye ? palette::leftEye : palette::rightEye);
                    out.setBrush(palette::white);
                    if (showPlane) drawDot(out, px);
                }
                if (eye == LeftEye) {
                    if (keepLeftPixels) leftPixels.at(i, j) = px;
                    if (plaLines) leftAngles.at(i, j) = angles[static_cast<std::size_t>(k)];
                    continue;
                }
                if (rowsHere)
                    block.angles[static_cast<std::size_t>(d - first + k)] =
                        angles[static_cast<std::size_t>(k)];
                if (!showDisp) continue;
                const PixelPos left = leftPixels.at(i, j);
                out.setPen(palette::yellow);
                out.setBrush(palette::black);
                out.moveTo(left.x, left.y);
                out.lineTo(px.x, px.y);
                if (!showPlane) drawDot(out, left);
            }
        }
    };
    // The rows of an export, in dot order, on the block's thread; made a few at a time and given
    // to the sink, which keeps only what it writes.
    auto makeRows = [&](const DotBlock &block, RowSink::Block &made, long long first) {
        constexpr std::size_t chunk = 256;
        std::array<ExportRow, chunk> rows;
        std::size_t kept = 0;
        int i = static_cast<int>(first / ny), j = static_cast<int>(first % ny);
        for (const Angular &a : block.angles) {
            const double perUnit = frame.pixelsPerUnit;
            const PixelPos left = leftPixels.at(i, j);
            const long long xl = left.x, yl = left.y;
            const Angular l = leftAngles.at(i, j);
            double g = 0.0, hd = 0.0;
            gridOffsets(i, j, nx, ny, width, height, circles, g, hd);
            const PlaneFrame &plane = projection.planeFrame;
            const Vector3 position = plane[0] + g * plane[1] + hd * plane[2];
            rows[kept++] =
                planeRow(i, j, position,
                         {static_cast<double>(xl - frame.centerX) / perUnit * 90.0,
                          static_cast<double>(frame.centerY - yl) / perUnit * 90.0, a.h * 90.0, -a.v * 90.0},
                         {l.h * 90.0, -l.v * 90.0, a.h * 90.0, -a.v * 90.0});
            if (kept == chunk) plaLines->format(std::span(rows.data(), std::exchange(kept, 0)), made);
            if (++j == ny) j = 0, ++i;
        }
        plaLines->format(std::span(rows.data(), kept), made);
    };

    const std::size_t blocks = static_cast<std::size_t>((count + blockDots - 1) / blockDots);
    const int threads = count < parallelDots ? 1 : parallel::usableCores();
    std::vector<DotBlock> results(blocks);
    // An export's rows go to the sink as their blocks are made, a few blocks ahead at most.
    std::optional<RowStream> stream;
    if (rowsHere) stream.emplace(*plaLines, blocks, static_cast<std::size_t>(threads));
    parallel::orderedBlocks(
        blocks, threads,
        [&](std::size_t b) {
            const long long first = static_cast<long long>(b) * blockDots;
            const long long end = std::min(first + blockDots, count);
            if (!stream) return draw(results[b], first, end);
            stream->step([&] {
                const bool rows = stream->enter(b);
                draw(results[b], first, end);
                if (!rows) return;
                makeRows(results[b], stream->block(b), first);
                stream->made(b);
            });
        },
        [&](std::size_t b) {
            list.append(results[b].cells);
            results[b] = DotBlock{};
        });
}

} // namespace quelm::render
