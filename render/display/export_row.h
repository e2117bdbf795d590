#pragma once

#include <QString>

// One row of the ".pla" or ".epi" file: four angles in degrees written with "##.000", two blanks
// after the first, three after the second and the third, nothing before or after.
QString exportRow(double a, double b, double c, double d);
