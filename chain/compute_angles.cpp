#include "chain/compute_angles.h"

#include "format/number_parse.h"
#include "model/torsion_law.h"

namespace {

// The controls of one posture page.
struct PostureControls {
    Ctl horVer, horVrg, verVer, verVrg, torVer, torVrg;
    Ctl useDonders, custom, pickDonders, tvScroll, tgScroll;
};

constexpr PostureControls current{Ctl::HorVer,      Ctl::HorVrg,   Ctl::VerVer,     Ctl::VerVrg,
                                  Ctl::TorVer,      Ctl::TorVrg,   Ctl::UseDonders, Ctl::Custom,
                                  Ctl::PickDonders, Ctl::TVScroll, Ctl::TGScroll};
constexpr PostureControls reference{Ctl::CSHorVer,      Ctl::CSHorVrg,   Ctl::CSVerVer,     Ctl::CSVerVrg,
                                    Ctl::CSTorVer,      Ctl::CSTorVrg,   Ctl::CSUseDonders, Ctl::CSCustom,
                                    Ctl::CSPickDonders, Ctl::CSTVScroll, Ctl::CSTGScroll};

void computePosture(Controls &c, const PostureControls &n, EyePair &eyes)
{
    const double H = parseFloat(c.text(n.horVer));
    const double G = parseFloat(c.text(n.horVrg));
    const double V = parseFloat(c.text(n.verVer));
    const double W = parseFloat(c.text(n.verVrg));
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
        c.setPosition(n.tvScroll, version);
        c.setPosition(n.tgScroll, vergence);
    }
    setTorsion(eyes, parseFloat(c.text(n.torVer)), parseFloat(c.text(n.torVrg)));
}

} // namespace

void computeHHAngles(Controls &controls, EyePair &currentAngles, double &displayScale)
{
    displayScale = parseFloat(controls.text(Ctl::Magni));
    computePosture(controls, current, currentAngles);
}

void computeCSHHAngles(Controls &controls, EyePair &referenceAngles)
{
    computePosture(controls, reference, referenceAngles);
}
