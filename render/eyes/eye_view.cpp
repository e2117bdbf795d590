#include "render/eyes/eye_view.h"

#include "model/floor_int.h"
#include "model/retina.h"
#include "render/palette.h"
#include "render/parallel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace quelm::render {

using namespace quelm::model;

namespace {

// r times the line of sight with y and z negated, as the two views draw it; torsion is not shown.
Vector3 gazeStub(const EyeAngles &a, double r)
{
    return {r * std::cos(a.horizontal) * std::cos(a.vertical), r * std::sin(a.horizontal),
            -r * std::cos(a.horizontal) * std::sin(a.vertical)};
}

// Pixel sums go through 64 bits: a floor that saturated must not overflow when the centre is added.
long long fl(double value)
{
    return floorToInt(value);
}

// A plane this large has its squares worked out on several threads, some four thousand dots each.
constexpr long long parallelDots = 32768;
constexpr int blockDots = 4096;

} // namespace

void drawEyes(const EyePair &currentAngles, bool alignPlanes, const Grid<Vector3> *planeDots, Size clientSize,
              DisplayList &list)
{
    list.resize(clientSize.width, clientSize.height);
    const int width = clientSize.width;
    const int height = clientSize.height;

    // The eye radius R is the size unit of the whole drawing; both views fit side by side.
    double R = height / 1.1;
    if (width / 2.2 < R) R = width / 2.2;
    const double r = 0.07 * R;
    const long long cx = floorToInt(width / 2.0);
    const long long cy = floorToInt(height / 2.0);

    const Vector3 gaze[2] = {gazeStub(currentAngles[LeftEye], r), gazeStub(currentAngles[RightEye], r)};

    list.setPen(palette::black);
    list.setBrush(palette::white);
    list.fillRect(0, 0, width, height);

    list.rectangle(fl(cx - 1.05 * R), fl(cy - 0.5 * R), fl(cx - 0.05 * R), fl(cy + 0.5 * R));
    list.rectangle(fl(cx + 1.05 * R), fl(cy - 0.5 * R), fl(cx + 0.05 * R), fl(cy + 0.5 * R));

    list.setPen(palette::silver);
    const double alpha = alignPlanes ? currentAngles[LeftEye].vertical : 0.0;
    for (int k = -18; k <= 18; ++k) {
        const double a = (5.0 * k) / 180.0 * std::numbers::pi + alpha;
        // One-sided: at and beyond a right angle the tangent is useless, so draw the plane edge-on.
        if (std::cos(a) < 1e-7) {
            list.moveTo(fl(cx + 0.15 * R), fl(cy - 0.5 * R));
            list.lineTo(fl(cx + 0.15 * R), fl(cy + 0.5 * R));
        } else {
            list.moveTo(fl(cx + 1.05 * R), fl(std::tan(a) * 0.9 * R + cy));
            list.lineTo(fl(cx + 0.05 * R), fl(std::tan(a) * (-0.1) * R + cy));
        }
    }

    for (int k = 1; k <= 2; ++k) {
        const Vector3 &g = gaze[k - 1];
        list.setPen(k == 1 ? palette::leftEye : palette::rightEye);
        const double ex = (0.4 * k - 1.15) * R;
        list.ellipse(cx + fl(ex - r), cy + fl(0.4 * R - r), cx + fl(ex + r), cy + fl(0.4 * R + r));
        list.moveTo(cx + fl(ex + g.y), cy + fl(0.4 * R + g.x));
        list.lineTo(cx + fl(ex - 15 * g.y), cy + fl(0.4 * R - 15 * g.x));
        list.ellipse(cx + fl(0.15 * R - r), cy - fl(r), cx + fl(0.15 * R + r), cy + fl(r));
        list.moveTo(cx + fl(0.15 * R - g.x), cy + fl(g.z));
        list.lineTo(cx + fl(0.15 * R + 15 * g.x), cy + fl(-15 * g.z));
    }

    if (!planeDots) return;
    const double eyeViewScale = 0.4 * R / interocularDistance;
    const Grid<Vector3> &dots = *planeDots;
    // Two squares of one cell each a dot, worked out in blocks of columns on the pool and joined
    // in the grid's order.
    const int rows = dots.rows(), columns = dots.columns();
    const long long count = static_cast<long long>(columns) * rows;
    list.reserve(2 * static_cast<std::size_t>(count));
    const int columnsPerBlock = std::max(1, blockDots / std::max(rows, 1));
    const std::size_t blocks = static_cast<std::size_t>((columns + columnsPerBlock - 1) / columnsPerBlock);
    std::vector<DisplayList> parts(blocks);
    parallel::orderedBlocks(
        blocks, count < parallelDots ? 1 : parallel::usableCores(),
        [&](std::size_t b) {
            DisplayList &part = parts[b];
            const int first = static_cast<int>(b) * columnsPerBlock,
                      end = std::min(first + columnsPerBlock, columns);
            part.reserve(2 * static_cast<std::size_t>(end - first) * static_cast<std::size_t>(rows) + 1);
            // Each dot sets the brush, in force after the first, and draws its square from above
            // and from the side; the squares go to the list a batch of centres at a time, whose
            // pixels are worked out a step at a time for all of them.
            part.setBrush(palette::black);
            struct Centre {
                long long x, y;
            };
            constexpr std::size_t batch = 128;
            double at[4][batch];
            int px[4][batch];
            Centre centres[2 * batch];
            const std::size_t n = static_cast<std::size_t>(end - first) * static_cast<std::size_t>(rows);
            const Vector3 *p = n > 0 ? &dots.at(first, 0) : nullptr;
            const double aboveX = 0.55 * R, aboveY = 0.4 * R, sideX = 0.15 * R;
            for (std::size_t from = 0; from < n; from += batch, p += batch) {
                const std::size_t m = std::min(batch, n - from);
                for (std::size_t k = 0; k < m; ++k) {
                    at[0][k] = eyeViewScale * p[k].y - aboveX;
                    at[1][k] = aboveY - eyeViewScale * p[k].x;
                    at[2][k] = eyeViewScale * p[k].x + sideX;
                    at[3][k] = eyeViewScale * p[k].z;
                }
                for (std::size_t c = 0; c < 4; ++c) floorToIntAll(at[c], px[c], m);
                // Pixel sums go through 64 bits: a floor that saturated must not overflow when the
                // centre is added.
                for (std::size_t k = 0; k < m; ++k) {
                    centres[2 * k] = {cx + px[0][k], cy + px[1][k]};
                    centres[2 * k + 1] = {cx + px[2][k], cy + px[3][k]};
                }
                part.squares(PrimKind::FillRect, 1, centres, 2 * m);
            }
        },
        [&](std::size_t b) {
            list.append(parts[b]);
            parts[b] = DisplayList{};
        });
}

} // namespace quelm::render
