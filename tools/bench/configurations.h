#pragma once

// The benchmark's heavy configurations, set as a user would, through the controls and their
// handlers. The golden test draws the same ones, so a figure of the benchmark is always of a
// picture whose every byte is checked.
#include "chain/controls.h"

namespace bench {

// 181 epipolar planes with dots and traces, a 60 × 60 plane with its traces, "HH", the reference
// in use, the magnification on.
inline void setDense(Controls &c)
{
    c.setText(Ctl::dEpipolar, QStringLiteral("1"));
    c.setTicked(Ctl::DrDots, true);
    c.setTicked(Ctl::DrDisp, true);
    c.setText(Ctl::targetPlaneNumX, QStringLiteral("60"));
    c.setText(Ctl::targetPlaneNumY, QStringLiteral("60"));
    c.setTicked(Ctl::ShowPlane, true);
    c.setTicked(Ctl::ShowPlaneDisp, true);
    c.setTicked(Ctl::UseHH, true);
    c.setTicked(Ctl::UseCS, true);
    c.setTicked(Ctl::ActivateMag, true);
    for (Ctl m : {Ctl::MagLEX, Ctl::MagLEY, Ctl::MagREX, Ctl::MagREY}) c.setText(m, QStringLiteral("1.1"));
}

// A plane of side × side dots in the default posture, with or without its traces.
inline void setBigPlane(Controls &c, int side, bool traces)
{
    c.setText(Ctl::targetPlaneNumX, QString::number(side));
    c.setText(Ctl::targetPlaneNumY, QString::number(side));
    c.setTicked(Ctl::ShowPlane, true);
    c.setTicked(Ctl::ShowPlaneDisp, traces);
}

// The million-dot plane with its traces sloped: an oblique posture in Fick coordinates.
inline void setSlopedPlane(Controls &c)
{
    setBigPlane(c, 1000, true);
    c.setPosition(Ctl::HVScroll, 30);
    c.setPosition(Ctl::VVScroll, 20);
    c.setTicked(Ctl::UseFick, true);
}

} // namespace bench
