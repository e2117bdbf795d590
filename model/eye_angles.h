#pragma once

#include <array>

namespace quelm::model {

// One eye's posture in radians. Signs: a positive horizontal angle turns the gaze to the
// subject's left, a positive vertical angle turns it down, a positive torsion turns the top of
// the eye to the subject's right.
struct EyeAngles {
    double horizontal = 0.0;
    double vertical = 0.0;
    double torsion = 0.0;
};

// Both eyes, left eye first; the renderers walk them as a pair.
using EyePair = std::array<EyeAngles, 2>;
enum Eye { LeftEye = 0, RightEye = 1 };

} // namespace quelm::model
