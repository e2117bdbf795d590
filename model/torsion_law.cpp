/*
 * Converts between version and vergence in degrees and the two eyes' angles in radians. Version is
 * the eyes' mean and vergence their difference, so H = 10 and G = 4 give 8° left and 12° right.
 */
#include "model/torsion_law.h"

#include "model/floor_int.h"

#include <numbers>

namespace quelm::model {

using std::numbers::pi;

void setVersionVergence(EyePair &eyes, double H, double G, double V, double W)
{
    eyes[LeftEye].horizontal = (H - G / 2) / 180 * pi;
    eyes[RightEye].horizontal = (H + G / 2) / 180 * pi;
    eyes[LeftEye].vertical = (V + W / 2) / 180 * pi;
    eyes[RightEye].vertical = (V - W / 2) / 180 * pi;
}

// At p = 0 this is minus half the product of the eye's own two angles; at p = 1 the mean
// horizontal angle replaces its own.
double dondersTorsion(const EyePair &eyes, Eye eye, double p)
{
    const EyeAngles &e = eyes[eye];
    return (eyes[LeftEye].horizontal + eyes[RightEye].horizontal) * (-p) * e.vertical / 4 -
           e.vertical * ((1 - p) * e.horizontal) / 2;
}

int torsionVersionPosition(const EyePair &eyes)
{
    // Halving for the mean cancels doubling for half degrees: 3.1° and 1° give position 4.
    return floorToInt((eyes[LeftEye].torsion + eyes[RightEye].torsion) * 180 / pi);
}

int torsionVergencePosition(const EyePair &eyes)
{
    return floorToInt((eyes[LeftEye].torsion - eyes[RightEye].torsion) * 360 / pi);
}

void setTorsion(EyePair &eyes, double T, double U)
{
    eyes[LeftEye].torsion = (T + U / 2) / 180 * pi;
    eyes[RightEye].torsion = (T - U / 2) / 180 * pi;
}

} // namespace quelm::model
