#pragma once

#include "model/eye_angles.h"
#include "model/vector3.h"

namespace quelm::model {

// The geometry shared by all drawing: eye centres in the head frame, the rotation into an eye,
// the reference posture, the magnification and the angular coordinates. Pure functions.

constexpr double interocularDistance = 7.0;

// (0, -3.5, 0) for the left eye, (0, +3.5, 0) for the right eye.
Vector3 eyeCentre(Eye eye);

// The vector in the eye's frame for its posture; a position is first taken from the eye centre.
Vector3 toEyeFrame(Vector3 v, Eye eye, const EyeAngles &angles, bool isPosition);

// The exact inverse of the posture rotation, with the eye's reference angles.
Vector3 toReferenceFrame(Vector3 v, const EyeAngles &reference);

// The rules below, for one point at a time, define what the batch forms in retina_batch.h compute;
// the drawing runs those, and the tests hold them to these to the last bit.

// A head-fixed lens: scales the head-centred horizontal and vertical angles of p. ex, ey, ez are
// the head axes carried through the same transforms as p.
Vector3 magnify(Vector3 p, Vector3 ex, Vector3 ey, Vector3 ez, double magX, double magY);

enum class CoordSystem { Fick, HH };

struct Angular {
    double h = 0.0;
    double v = 0.0;
};

// Radians; where x is exactly 0 every quotient by x is taken as pi/2.
Angular angularCoordinates(Vector3 p, CoordSystem system);

// (h + Hr, v - Vr).
Angular referenceShift(Angular a, const EyeAngles &reference);

// Radians × 2/pi, so that 1.0 is a right angle.
Angular toDisplayUnits(Angular a);

} // namespace quelm::model
