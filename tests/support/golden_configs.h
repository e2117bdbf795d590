#pragma once

// The golden test's configurations, set as a user would through the store and its reactions, with
// the display size each is drawn at; the identity test of the two ways a frame is drawn draws them
// too.
#include "chain/control_store.h"
#include "tools/bench/configurations.h"

#include <QList>
#include <QSize>
#include <functional>

namespace golden {

using quelm::chain::ControlStore;
using quelm::chain::Ctl;

struct Config {
    const char *name;
    QSize displaySize;
    bool svg; // a million dots as vectors would be hundreds of megabytes, and prove nothing more
    std::function<void(ControlStore &)> set;
};

inline void magnified(ControlStore &c, const char *rightX)
{
    c.setTicked(Ctl::ActivateMag, true);
    c.setText(Ctl::MagLEX, "1.1");
    c.setText(Ctl::MagLEY, "1.05");
    c.setText(Ctl::MagREX, rightX);
    c.setText(Ctl::MagREY, "0.95");
}

inline const QList<Config> &configs()
{
    static const QList<Config> list{
        {"default", {600, 600}, true, [](ControlStore &) {}},
        {"dense", {1920, 1080}, true, bench::setDense},
        // Fick coordinates, the coordinate squares, an oblique posture under Listing's law.
        {"fick-squares",
         {700, 500},
         true,
         [](ControlStore &c) {
             c.setTicked(Ctl::UseFick, true);
             c.setTicked(Ctl::DrSquares, true);
             c.setText(Ctl::SquareDist, "10");
             c.setPosition(Ctl::HVScroll, 40);
             c.setPosition(Ctl::VVScroll, -30);
             c.setPosition(Ctl::HGScroll, 12);
             c.setTicked(Ctl::DrDots, true);
             c.setTicked(Ctl::ShowPlaneDisp, true);
         }},
        // L2 at 30 degrees of vergence and 20 of elevation, epipolar dots and traces.
        {"l2-converged",
         {800, 600},
         true,
         [](ControlStore &c) {
             c.setPosition(Ctl::PickDonders, 100);
             c.setPosition(Ctl::HGScroll, 60);
             c.setPosition(Ctl::VVScroll, -40);
             c.setTicked(Ctl::DrDots, true);
             c.setTicked(Ctl::DrDisp, true);
             c.setText(Ctl::dEpipolar, "3");
         }},
        // Free torsion, and a reference posture in use that differs from the current one.
        {"reference-free-torsion",
         {640, 480},
         true,
         [](ControlStore &c) {
             c.setTicked(Ctl::Custom, true);
             c.setPosition(Ctl::TVScroll, 10);
             c.setPosition(Ctl::TGScroll, -6);
             c.setPosition(Ctl::HVScroll, 20);
             c.setPosition(Ctl::CSHVScroll, -16);
             c.setPosition(Ctl::CSVVScroll, 14);
             c.setPosition(Ctl::CSHGScroll, 8);
             c.setTicked(Ctl::UseCS, true);
             c.setTicked(Ctl::UseFick, true);
             c.setTicked(Ctl::DrSquares, true);
         }},
        // Every alignment of the plane: locked at fixation, slant and width adjusted, cyclo-slant,
        // the alignment lines, a turned plane.
        {"aligned-plane",
         {900, 700},
         true,
         [](ControlStore &c) {
             c.setPosition(Ctl::HVScroll, 24);
             c.setPosition(Ctl::VVScroll, 16);
             c.setPosition(Ctl::HGScroll, 20);
             c.setPosition(Ctl::PlaneATScroll, 7);
             c.setText(Ctl::targetPlaneNumX, "15");
             c.setText(Ctl::targetPlaneNumY, "9");
             c.setTicked(Ctl::FixationLock, true);
             c.setTicked(Ctl::SlantAdjust, true);
             c.setTicked(Ctl::WidthAdjust, true);
             c.setText(Ctl::CyclSlantH, "4");
             c.setText(Ctl::CyclSlantV, "-3");
             c.setText(Ctl::dFactor, "1.5");
             c.setTicked(Ctl::ShowPlaneDisp, true);
             c.setTicked(Ctl::DrAlignX, true);
             c.setTicked(Ctl::DrAlignY, true);
         }},
        {"turned-plane-magnified",
         {600, 600},
         true,
         [](ControlStore &c) {
             c.setPosition(Ctl::PlaneAHScroll, 25);
             c.setPosition(Ctl::PlaneAVScroll, -15);
             c.setPosition(Ctl::PlaneYScroll, 8);
             c.setPosition(Ctl::PlaneZScroll, -6);
             c.setTicked(Ctl::ShowPlaneDisp, true);
             c.setTicked(Ctl::UseFick, true);
             magnified(c, "1.2");
         }},
        // A repaint that stops at the right eye's magnification, between the plane's two eyes:
        // the partial picture and what it left written.
        {"partial-bad-magrex",
         {600, 600},
         true,
         [](ControlStore &c) {
             c.setTicked(Ctl::ShowPlaneDisp, true);
             magnified(c, "x");
         }},
        {"plane-1M", {1920, 1080}, false, [](ControlStore &c) { bench::setBigPlane(c, 1000, false); }},
        {"plane-1M-traces", {1920, 1080}, false, [](ControlStore &c) { bench::setBigPlane(c, 1000, true); }},
        {"plane-1M-sloped", {1920, 1080}, false, bench::setSlopedPlane},
    };
    return list;
}

} // namespace golden
