#pragma once

#include "model/retina.h"

#include <span>

namespace quelm::model {

// magnify and angularCoordinates over many points, with the same results to the last bit. Each
// pass runs one step for every point, so that the processor overlaps the points' arctangents
// instead of waiting out one point's chain of them before it starts the next. At most
// maxBatchPoints points per call.
constexpr std::size_t maxBatchPoints = 64;

void magnifyAll(std::span<Vector3> points, Vector3 ex, Vector3 ey, Vector3 ez, double magX, double magY);

// out[k] = angularCoordinates(points[k], system); out has the size of points.
void angularCoordinatesAll(std::span<const Vector3> points, CoordSystem system, std::span<Angular> out);

// a[k] = toDisplayUnits(referenceShift(a[k], *reference)), or without the shift when reference is null.
void toDisplayUnitsAll(std::span<Angular> a, const EyeAngles *reference);

} // namespace quelm::model
