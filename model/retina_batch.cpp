/*
 * Runs the magnification, the angles and the display scaling over whole batches, keeping
 * intermediate values in local arrays, one per quantity, between short loops. A change to a
 * formula in retina.cpp has to be made here as well, in the same order of operations, or the two
 * stop agreeing.
 */
#include "model/retina_batch.h"

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

namespace quelm::model {

// Each step makes the same operations in the same order as the single-point rule in retina.cpp, so
// that the results agree to the last bit.

void magnifyAll(std::span<Vector3> points, Vector3 ex, Vector3 ey, Vector3 ez, double magX, double magY)
{
    // The arrays below have room for maxBatchPoints entries, so a caller with more points has to
    // split them.
    assert(points.size() <= maxBatchPoints);
    const std::size_t n = points.size();
    std::array<double, maxBatchPoints> a, b, c, alpha, beta;
    for (std::size_t k = 0; k < n; ++k) {
        a[k] = dot(points[k], ex);
        b[k] = dot(points[k], ey);
        c[k] = dot(points[k], ez);
    }
    // A zero a gives angle 0 instead of a division by zero; the products with a below then make b
    // and c 0.
    for (std::size_t k = 0; k < n; ++k) alpha[k] = a[k] == 0.0 ? 0.0 : std::atan(c[k] / a[k]);
    for (std::size_t k = 0; k < n; ++k) beta[k] = a[k] == 0.0 ? 0.0 : std::atan(b[k] / a[k]);
    for (std::size_t k = 0; k < n; ++k) {
        alpha[k] *= magY;
        c[k] = std::tan(alpha[k]) * a[k];
    }
    for (std::size_t k = 0; k < n; ++k) {
        beta[k] *= magX;
        b[k] = std::tan(beta[k]) * a[k];
    }
    for (std::size_t k = 0; k < n; ++k) points[k] = a[k] * ex + b[k] * ey + c[k] * ez;
}

void angularCoordinatesAll(std::span<const Vector3> points, CoordSystem system, std::span<Angular> out)
{
    assert(points.size() <= maxBatchPoints && out.size() == points.size());
    constexpr double right = std::numbers::pi / 2.0;
    const std::size_t n = points.size();
    const bool hh = system == CoordSystem::HH;
    // The first angle, then the second from the cosine of the first.
    std::array<double, maxBatchPoints> first, cosine;
    for (std::size_t k = 0; k < n; ++k) {
        const Vector3 &p = points[k];
        first[k] = p.x == 0.0 ? right : std::atan((hh ? p.z : p.y) / p.x);
    }
    // The 0.0 is only a filler: where x is 0 the next loop takes the right angle without reading
    // the cosine.
    for (std::size_t k = 0; k < n; ++k) cosine[k] = points[k].x == 0.0 ? 0.0 : std::cos(first[k]);
    for (std::size_t k = 0; k < n; ++k) {
        const Vector3 &p = points[k];
        const double second = p.x == 0.0 ? right : std::atan(cosine[k] * ((hh ? p.y : p.z) / p.x));
        // HH finds v first and Fick h first, so the pair is swapped to keep h in front.
        out[k] = hh ? Angular{second, first[k]} : Angular{first[k], second};
    }
}

void toDisplayUnitsAll(std::span<Angular> a, const EyeAngles *reference)
{
    // The shift has to come before the scaling, since the reference angles are in radians.
    if (reference)
        for (Angular &x : a) x = {x.h + reference->horizontal, x.v - reference->vertical};
    for (Angular &x : a) x = {2.0 * x.h / std::numbers::pi, 2.0 * x.v / std::numbers::pi};
}

} // namespace quelm::model
