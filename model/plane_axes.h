#pragma once

#include "model/vector3.h"

#include <array>

namespace quelm::model {

// The plane's in-plane axes for its horizontal, vertical and torsional angles (radians): the
// images of (0, 1, 0) and (0, 0, 1) under Rz(AH) · Ry(AV) · Rx(AT) about the fixed head axes.
struct PlaneAxes {
    Vector3 u; // width axis: the columns follow one another along it
    Vector3 v; // height axis: the rows follow one another along it
};

PlaneAxes planeAxes(double horizontal, double vertical, double torsional);

// The plane's centre, width axis u, height axis v and the head axes (0,0,1), (0,1,0), (1,0,0),
// in this order; only the first is a position.
using PlaneFrame = std::array<Vector3, 6>;

} // namespace quelm::model
