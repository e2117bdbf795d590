#pragma once

// The benchmark's heavy configurations, set as a user would, through the store and its reactions.
// The golden test draws the same ones, so a figure of the benchmark is always of a picture whose
// every byte is checked.
#include "chain/control_store.h"

#include <string>

namespace bench {

// 181 epipolar planes with dots and traces, a 60 × 60 plane with its traces, "HH", the reference
// in use, the magnification on.
inline void setDense(quelm::chain::ControlStore &c)
{
    c.setText(quelm::chain::Ctl::dEpipolar, "1");
    c.setTicked(quelm::chain::Ctl::DrDots, true);
    c.setTicked(quelm::chain::Ctl::DrDisp, true);
    c.setText(quelm::chain::Ctl::targetPlaneNumX, "60");
    c.setText(quelm::chain::Ctl::targetPlaneNumY, "60");
    c.setTicked(quelm::chain::Ctl::ShowPlane, true);
    c.setTicked(quelm::chain::Ctl::ShowPlaneDisp, true);
    c.setTicked(quelm::chain::Ctl::UseHH, true);
    c.setTicked(quelm::chain::Ctl::UseCS, true);
    c.setTicked(quelm::chain::Ctl::ActivateMag, true);
    for (quelm::chain::Ctl m : {quelm::chain::Ctl::MagLEX, quelm::chain::Ctl::MagLEY,
                                quelm::chain::Ctl::MagREX, quelm::chain::Ctl::MagREY})
        c.setText(m, "1.1");
}

// A plane of side × side dots in the default posture, with or without its traces.
inline void setBigPlane(quelm::chain::ControlStore &c, int side, bool traces)
{
    c.setText(quelm::chain::Ctl::targetPlaneNumX, std::to_string(side));
    c.setText(quelm::chain::Ctl::targetPlaneNumY, std::to_string(side));
    c.setTicked(quelm::chain::Ctl::ShowPlane, true);
    c.setTicked(quelm::chain::Ctl::ShowPlaneDisp, traces);
}

// The million-dot plane with its traces sloped: an oblique posture in Fick coordinates.
inline void setSlopedPlane(quelm::chain::ControlStore &c)
{
    setBigPlane(c, 1000, true);
    c.setPosition(quelm::chain::Ctl::HVScroll, 30);
    c.setPosition(quelm::chain::Ctl::VVScroll, 20);
    c.setTicked(quelm::chain::Ctl::UseFick, true);
}

} // namespace bench
