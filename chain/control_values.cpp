#include "chain/control_values.h"

#include "chain/posture_controls.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

namespace {

constexpr ControlValue position(Ctl control, int minimum, int maximum)
{
    return {control, ValueKind::Position, minimum, maximum, Ctl::Count, false};
}
constexpr ControlValue tick(Ctl control)
{
    return {control, ValueKind::Tick, 0, 1, Ctl::Count, false};
}
constexpr ControlValue choice(Ctl control, Ctl partner)
{
    return {control, ValueKind::Choice, 0, 1, partner, false};
}
constexpr ControlValue number(Ctl control, bool mayBeEmpty = false)
{
    return {control, ValueKind::Number, 0, 0, Ctl::Count, mayBeEmpty};
}
constexpr ControlValue wholeNumber(Ctl control, bool mayBeEmpty = false)
{
    return {control, ValueKind::WholeNumber, 0, 0, Ctl::Count, mayBeEmpty};
}

// Both postures alike, in half degrees: the versions ±40°, the horizontal vergence 0°..40°
// (convergence only), the vertical vergence ±40°, the torsion ±90°; the place between Listing's
// law and L2 in hundredths.
constexpr std::array<ControlValue, 9> posture(const PostureControls &p)
{
    return {
        position(p.horVersion.scroll, -80, 80),   position(p.horVergence.scroll, 0, 80),
        position(p.verVersion.scroll, -80, 80),   position(p.verVergence.scroll, -80, 80),
        position(p.torVersion.scroll, -180, 180), position(p.torVergence.scroll, -180, 180),
        position(p.pickDonders, 0, 100),          choice(p.useDonders, p.custom),
        choice(p.custom, p.useDonders),
    };
}

// Every control the settings file holds.
const std::vector<ControlValue> &values()
{
    static const std::vector<ControlValue> all = [] {
        std::vector<ControlValue> out;
        for (const PostureControls *p : {&currentPosture, &referencePosture}) {
            const auto part = posture(*p);
            out.insert(out.end(), part.begin(), part.end());
        }
        out.insert(out.end(), {
                                  tick(Ctl::UseCS),
                                  // The plane's position in quarter centimetres, its orientation
                                  // in degrees.
                                  position(Ctl::PlaneXScroll, 0, 800),
                                  position(Ctl::PlaneYScroll, -800, 800),
                                  position(Ctl::PlaneZScroll, -800, 800),
                                  position(Ctl::PlaneAHScroll, -90, 90),
                                  position(Ctl::PlaneAVScroll, -90, 90),
                                  position(Ctl::PlaneATScroll, -90, 90),
                                  number(Ctl::targetPlaneWidth),
                                  number(Ctl::targetPlaneHeight),
                                  wholeNumber(Ctl::targetPlaneNumX, true),
                                  wholeNumber(Ctl::targetPlaneNumY, true),
                                  tick(Ctl::FixationLock),
                                  tick(Ctl::SlantAdjust),
                                  tick(Ctl::WidthAdjust),
                                  number(Ctl::dFactor),
                                  number(Ctl::CyclSlantH, true),
                                  number(Ctl::CyclSlantV, true),
                                  wholeNumber(Ctl::PlaneDH, true),
                                  wholeNumber(Ctl::PlaneDV, true),

                                  tick(Ctl::DrEpiLin),
                                  tick(Ctl::DrDisp),
                                  tick(Ctl::DrDots),
                                  tick(Ctl::ShowPlane),
                                  tick(Ctl::ShowPlaneDisp),
                                  tick(Ctl::DrAlignX),
                                  tick(Ctl::DrAlignY),
                                  choice(Ctl::UseFick, Ctl::UseHH),
                                  choice(Ctl::UseHH, Ctl::UseFick),
                                  number(Ctl::dEpipolar),
                                  // The display scale in sixtieths: 1.00 to 10.00.
                                  position(Ctl::SetScale, 60, 600),
                                  tick(Ctl::DrSquares),
                                  wholeNumber(Ctl::SquareDist),
                              });
        return out;
    }();
    return all;
}

} // namespace

const ControlValue *controlValue(Ctl control)
{
    const std::vector<ControlValue> &all = values();
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const ControlValue &v) { return v.control == control; });
    return found == all.end() ? nullptr : &*found;
}

ScrollRange scrollRange(Ctl scroll)
{
    const ControlValue *v = controlValue(scroll);
    assert(v && v->kind == ValueKind::Position);
    if (!v || v->kind != ValueKind::Position) return {0, 0};
    return {v->minimum, v->maximum};
}
