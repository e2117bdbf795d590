#include "chain/target_plane.h"

#include "chain/plane_alignment.h"
#include "format/conversion_error.h"
#include "format/number_parse.h"
#include "render/parallel.h"

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

using std::numbers::pi;

namespace {

// A plane this size still refreshes in well under a second; beyond it a count typed or pasted by
// mistake would take the machine's memory and time.
constexpr std::int64_t maxPlaneDots = 4'000'000;

// Below this many dots the plane is filled on this thread alone: waking others would cost more.
constexpr long long parallelDots = 32768;
constexpr int blockDots = 16384;

} // namespace

std::optional<std::pair<int, int>> planeDotCounts(const ControlStore &controls)
{
    if (controls.text(Ctl::targetPlaneNumX).empty() || controls.text(Ctl::targetPlaneNumY).empty())
        return std::nullopt;
    const int nx = readInt(controls, Ctl::targetPlaneNumX);
    if (nx < 2) return std::nullopt;
    const int ny = readInt(controls, Ctl::targetPlaneNumY);
    if (ny < 2) return std::nullopt;
    const std::int64_t dots = std::int64_t{nx} * std::int64_t{ny};
    if (dots > maxPlaneDots)
        throw ConversionError("A target plane of " + std::to_string(nx) + " × " + std::to_string(ny) + " = " +
                              std::to_string(dots) + " dots is too large (the limit is " +
                              std::to_string(maxPlaneDots) + " dots)");
    return std::pair{nx, ny};
}

namespace {

void sizeArrays(const ControlStore &controls, ProgramState &state)
{
    const std::optional<std::pair<int, int>> counts = planeDotCounts(controls);
    if (!counts) {
        state.planeDots.clear();
        state.planeDotPixels.clear();
        return;
    }
    state.planeDots.resize(counts->first, counts->second);
    state.planeDotPixels.resize(counts->first, counts->second);
}

double degreesText(const ControlStore &controls, Ctl control)
{
    return readFloat(controls, control) / 180.0 * pi;
}

} // namespace

bool buildTargetPlane(ControlStore &controls, ProgramState &state, PlaneFrame &planeFrame)
{
    if (!controls.ticked(Ctl::ShowPlane) && !controls.ticked(Ctl::ShowPlaneDisp)) return false;

    sizeArrays(controls, state);
    lockToFixation(controls, state);
    // Read back as the edits show it, rounded, after the lock may have rewritten it.
    const Vector3 C{readFloat(controls, Ctl::PlaneX), readFloat(controls, Ctl::PlaneY),
                    readFloat(controls, Ctl::PlaneZ)};
    adjustWidth(controls, C);
    adjustSlant(controls);

    const double AH = degreesText(controls, Ctl::PlaneAH);
    const double AV = degreesText(controls, Ctl::PlaneAV);
    const double AT = degreesText(controls, Ctl::PlaneAT);
    const PlaneAxes axes = planeAxes(AH, AV, AT);
    const Vector3 u = axes.u;
    const Vector3 v = axes.v;
    planeFrame = {C, u, v, Vector3{0, 0, 1}, Vector3{0, 1, 0}, Vector3{1, 0, 0}};

    // A half-extent being retyped only hides the dots for this repaint.
    const std::optional<double> width = tryReadFloat(controls, Ctl::targetPlaneWidth);
    const std::optional<double> height = tryReadFloat(controls, Ctl::targetPlaneHeight);
    if (!width || !height) state.planeDots.clear();

    Grid<Vector3> &dots = state.planeDots;
    if (dots.empty()) return true;
    const double W = *width;
    const double H = *height;
    const int LX = dots.columns() - 1;
    const int LY = dots.rows() - 1;
    // Every column has the same offsets along the height, worked out once; a large plane's columns
    // are filled on the pool's threads, each dot by the same arithmetic.
    std::vector<double> offsets(static_cast<std::size_t>(LY) + 1);
    for (int j = 0; j <= LY; ++j) offsets[static_cast<std::size_t>(j)] = (2.0 * j / LY - 1.0) * H;
    auto fill = [&](int first, int end) {
        for (int i = first; i < end; ++i) {
            const double a = (2.0 * i / LX - 1.0) * W;
            for (int j = 0; j <= LY; ++j) {
                const double b = offsets[static_cast<std::size_t>(j)];
                dots.at(i, j) = {u.x * a + C.x + v.x * b, u.y * a + C.y + v.y * b, u.z * a + C.z + v.z * b};
            }
        }
    };
    const long long count = static_cast<long long>(LX + 1) * (LY + 1);
    if (count < parallelDots) {
        fill(0, LX + 1);
        return true;
    }
    const int columnsPerBlock = std::max(1, blockDots / (LY + 1));
    const std::size_t blocks = static_cast<std::size_t>((LX + columnsPerBlock) / columnsPerBlock);
    parallel::forEachIndex(blocks, parallel::usableCores(), [&](std::size_t b) {
        const int first = static_cast<int>(b) * columnsPerBlock;
        fill(first, std::min(first + columnsPerBlock, LX + 1));
    });
    return true;
}

} // namespace quelm::chain
