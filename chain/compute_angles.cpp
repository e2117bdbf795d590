#include "chain/compute_angles.h"

#include "chain/posture_controls.h"
#include "model/torsion_law.h"

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;

namespace {

void computePosture(ControlStore &c, const PostureControls &n, EyePair &eyes)
{
    const double H = readFloat(c, n.horVersion.edit);
    const double G = readFloat(c, n.horVergence.edit);
    const double V = readFloat(c, n.verVersion.edit);
    const double W = readFloat(c, n.verVergence.edit);
    setVersionVergence(eyes, H, G, V, W);

    if (c.ticked(n.useDonders)) {
        const double p = c.position(n.pickDonders) / 100.0;
        eyes[LeftEye].torsion = dondersTorsion(eyes, LeftEye, p);
        eyes[RightEye].torsion = dondersTorsion(eyes, RightEye, p);
    }
    if (!c.ticked(n.custom)) {
        // Each write may run the scroll bar's handler and, through the torsion edit, this very
        // computation again; the nested run arrives at the same positions and sets nothing new.
        const int version = torsionVersionPosition(eyes);
        const int vergence = torsionVergencePosition(eyes);
        c.setPosition(n.torVersion.scroll, version);
        c.setPosition(n.torVergence.scroll, vergence);
    }
    setTorsion(eyes, readFloat(c, n.torVersion.edit), readFloat(c, n.torVergence.edit));
}

} // namespace

void computeHHAngles(ControlStore &controls, EyePair &currentAngles, double &displayScale)
{
    displayScale = readFloat(controls, Ctl::Magni);
    computePosture(controls, currentPosture, currentAngles);
}

void computeCSHHAngles(ControlStore &controls, EyePair &referenceAngles)
{
    computePosture(controls, referencePosture, referenceAngles);
}

} // namespace quelm::chain
