/*
 * Writes out the product of the three rotations and keeps the two columns a plane needs; with all
 * angles 0 they are (0, 1, 0) and (0, 0, 1).
 */
#include "model/plane_axes.h"

#include <cmath>

namespace quelm::model {

PlaneAxes planeAxes(double horizontal, double vertical, double torsional)
{
    const double cH = std::cos(horizontal), sH = std::sin(horizontal);
    const double cV = std::cos(vertical), sV = std::sin(vertical);
    const double cT = std::cos(torsional), sT = std::sin(torsional);
    return {
        {cH * sV * sT - sH * cT, cH * cT + sH * sV * sT, cV * sT},
        {cH * sV * cT + sH * sT, sH * sV * cT - cH * sT, cV * cT},
    };
}

} // namespace quelm::model
