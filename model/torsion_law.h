#pragma once

#include "model/eye_angles.h"

namespace quelm::model {

// Version and vergence in degrees, split evenly between the eyes: a positive horizontal vergence
// converges, a positive vertical vergence raises the left eye's angle.
void setVersionVergence(EyePair &eyes, double horVersion, double horVergence, double verVersion,
                        double verVergence);

// The torsion that Donders' law prescribes for one eye, on the scale p from Listing (0) to L2 (1).
double dondersTorsion(const EyePair &eyes, Eye eye, double p);

// The torsion scroll-bar positions (half degrees, rounded down) that carry a pair's torsion.
int torsionVersionPosition(const EyePair &eyes);
int torsionVergencePosition(const EyePair &eyes);

// Torsional version and vergence in degrees into both eyes.
void setTorsion(EyePair &eyes, double torVersion, double torVergence);

} // namespace quelm::model
