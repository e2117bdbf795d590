#include "chain/plane_alignment.h"

#include "format/number_format.h"
#include "format/number_parse.h"
#include "model/retina.h"

#include <cmath>
#include <numbers>

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

using std::numbers::pi;

namespace {

// The extra slant (left out when its edit is empty) against the version, in degrees.
double slanted(const ControlStore &controls, Ctl slant, Ctl version)
{
    if (controls.text(slant).empty()) return -readFloat(controls, version);
    const double extra = readFloat(controls, slant);
    return extra + (-readFloat(controls, version));
}

} // namespace

void lockToFixation(ControlStore &controls, ProgramState &state)
{
    if (!controls.ticked(Ctl::FixationLock)) return;
    // The texts, not currentAngles: the lock follows what the page shows.
    const double horVer = readFloat(controls, Ctl::HorVer);
    const double horVrg = readFloat(controls, Ctl::HorVrg);
    double hA = horVer / 180.0 * pi - horVrg / 360.0 * pi;
    double hB = horVer / 180.0 * pi + horVrg / 360.0 * pi;
    if (controls.position(Ctl::HGScroll) == 0) {
        // Parallel lines of sight never cross; nudge them so the centre lands far away instead.
        hA -= 1e-6;
        hB += 1e-6;
    }
    const double V = readFloat(controls, Ctl::VerVer) / 180.0 * pi;
    const double D =
        interocularDistance * std::cos(hA) / (std::cos(hB) * std::sin(hA) - std::sin(hB) * std::cos(hA));

    // A half-typed factor keeps the plane where the last readable one put it.
    const double f = tryReadFloat(controls, Ctl::dFactor).value_or(state.lastValidDFactor);
    state.lastValidDFactor = f;

    const double X = std::cos(V) * (std::cos(hB) * (-D * f));
    const double Y = (std::sin(hB) * D + interocularDistance / 2.0) * f;
    const double Z = std::sin(V) * (std::cos(hB) * (-D * f));
    controls.setText(Ctl::PlaneX, numberText(controls, "0.00", X));
    controls.setText(Ctl::PlaneY, numberText(controls, "0.00", Y));
    controls.setText(Ctl::PlaneZ, numberText(controls, "0.00", Z));
}

void adjustWidth(ControlStore &controls, Vector3 centre)
{
    if (!controls.ticked(Ctl::WidthAdjust)) return;
    if (controls.text(Ctl::PlaneDH).empty() || controls.text(Ctl::PlaneDV).empty()) return;
    const double dist = std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z);
    const int dh = readInt(controls, Ctl::PlaneDH);
    controls.setText(Ctl::targetPlaneWidth, numberText(controls, "00.000", std::tan(dh / 360.0 * pi) * dist));
    const int dv = readInt(controls, Ctl::PlaneDV);
    controls.setText(Ctl::targetPlaneHeight,
                     numberText(controls, "00.000", std::tan(dv / 360.0 * pi) * dist));
}

void adjustSlant(ControlStore &controls)
{
    if (!controls.ticked(Ctl::SlantAdjust)) return;
    controls.setText(Ctl::PlaneAH,
                     numberText(controls, "0.00", slanted(controls, Ctl::CyclSlantH, Ctl::HorVer)));
    controls.setText(Ctl::PlaneAV,
                     numberText(controls, "0.00", slanted(controls, Ctl::CyclSlantV, Ctl::VerVer)));
}

} // namespace quelm::chain
