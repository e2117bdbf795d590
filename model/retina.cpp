/*
 * Takes one point or direction at a time through the steps from the head frame to display angles.
 * A vector is turned into an eye's frame, can be turned by the reference posture and magnified,
 * and is then reduced to two angles, which can be shifted and scaled. No state is kept between
 * calls.
 */
#include "model/retina.h"

#include <cmath>
#include <numbers>

namespace quelm::model {

Vector3 eyeCentre(Eye eye)
{
    return {0.0, eye == LeftEye ? -interocularDistance / 2.0 : interocularDistance / 2.0, 0.0};
}

Vector3 toEyeFrame(Vector3 v, Eye eye, const EyeAngles &angles, bool isPosition)
{
    double x = v.x;
    double y = v.y;
    const double z = v.z;
    // Directions have no origin, so only positions are measured from the eye centre.
    if (isPosition) y -= eyeCentre(eye).y;

    // Vertical turns about y, then horizontal about z, then torsion about x; toReferenceFrame
    // depends on this order.
    const double cosV = std::cos(angles.vertical), sinV = std::sin(angles.vertical);
    const double cosH = std::cos(angles.horizontal), sinH = std::sin(angles.horizontal);
    const double cosT = std::cos(angles.torsion), sinT = std::sin(angles.torsion);

    const double x1 = cosV * x + sinV * z;
    const double z1 = -sinV * x + cosV * z;
    const double x2 = cosH * x1 - sinH * y;
    const double y2 = sinH * x1 + cosH * y;
    const double y3 = cosT * y2 + sinT * z1;
    const double z3 = -sinT * y2 + cosT * z1;
    return {x2, y3, z3};
}

// Undoes the turns of toEyeFrame from the last to the first, each with its sine's sign flipped.
// The eye centre is not added back, so a position stays measured from the eye.
Vector3 toReferenceFrame(Vector3 v, const EyeAngles &reference)
{
    const double cosT = std::cos(reference.torsion), sinT = std::sin(reference.torsion);
    const double cosH = std::cos(reference.horizontal), sinH = std::sin(reference.horizontal);
    const double cosV = std::cos(reference.vertical), sinV = std::sin(reference.vertical);

    const double y1 = cosT * v.y - sinT * v.z;
    const double z1 = sinT * v.y + cosT * v.z;
    const double x2 = cosH * v.x + sinH * y1;
    const double y2 = -sinH * v.x + cosH * y1;
    const double x3 = cosV * x2 - sinV * z1;
    const double z3 = sinV * x2 + cosV * z1;
    return {x3, y2, z3};
}

Vector3 magnify(Vector3 p, Vector3 ex, Vector3 ey, Vector3 ez, double magX, double magY)
{
    const double a = dot(p, ex);
    double b = dot(p, ey);
    double c = dot(p, ez);

    // The angle is scaled, not the length: a = c = 10 with magY = 0.5 turns 45° into 22.5° and c
    // into about 4.14. Where a is 0, b and c end as 0 too.
    double alpha = a == 0.0 ? 0.0 : std::atan(c / a);
    alpha *= magY;
    c = std::tan(alpha) * a;

    double beta = a == 0.0 ? 0.0 : std::atan(b / a);
    beta *= magX;
    b = std::tan(beta) * a;

    return a * ex + b * ey + c * ez;
}

Angular angularCoordinates(Vector3 p, CoordSystem system)
{
    constexpr double right = std::numbers::pi / 2.0;
    Angular out;
    // The second angle needs the cosine of the first, so the order of the two lines matters. For
    // (1, 1, 1) HH gives v = 45° and h ≈ 35.3°, Fick the reverse.
    if (system == CoordSystem::HH) {
        out.v = p.x == 0.0 ? right : std::atan(p.z / p.x);
        out.h = p.x == 0.0 ? right : std::atan(std::cos(out.v) * (p.y / p.x));
    } else {
        out.h = p.x == 0.0 ? right : std::atan(p.y / p.x);
        out.v = p.x == 0.0 ? right : std::atan(std::cos(out.h) * (p.z / p.x));
    }
    return out;
}

Angular referenceShift(Angular a, const EyeAngles &reference)
{
    // The signs differ because h grows to the right while a positive horizontal posture turns
    // left; v and the vertical posture both grow downwards.
    return {a.h + reference.horizontal, a.v - reference.vertical};
}

Angular toDisplayUnits(Angular a)
{
    return {2.0 * a.h / std::numbers::pi, 2.0 * a.v / std::numbers::pi};
}

} // namespace quelm::model
