#pragma once

#include <QString>

// Every control whose value the computations read or write, named as on the pages.
enum class Ctl {
    // Eye Position page
    HorVer,
    HorVrg,
    HVScroll,
    HGScroll,
    VerVer,
    VerVrg,
    VVScroll,
    VGScroll,
    TorVer,
    TorVrg,
    TVScroll,
    TGScroll,
    UseDonders,
    Custom,
    PickDonders,
    DondersAmount,
    ActivateMag,
    MagLEX,
    MagLEY,
    MagREX,
    MagREY,
    // Reference page
    CSHorVer,
    CSHorVrg,
    CSHVScroll,
    CSHGScroll,
    CSVerVer,
    CSVerVrg,
    CSVVScroll,
    CSVGScroll,
    CSTorVer,
    CSTorVrg,
    CSTVScroll,
    CSTGScroll,
    CSUseDonders,
    CSCustom,
    CSPickDonders,
    CSDondersAmount,
    UseCS,
    UnlockIt,
    CSEpipolar,
    // Target Plane page
    PlaneX,
    PlaneXScroll,
    PlaneY,
    PlaneYScroll,
    PlaneZ,
    PlaneZScroll,
    PlaneAH,
    PlaneAHScroll,
    PlaneAV,
    PlaneAVScroll,
    PlaneAT,
    PlaneATScroll,
    targetPlaneWidth,
    targetPlaneHeight,
    targetPlaneNumX,
    targetPlaneNumY,
    FixationLock,
    dFactor,
    SlantAdjust,
    CyclSlantH,
    CyclSlantV,
    WidthAdjust,
    PlaneDH,
    PlaneDV,
    MakeCircles,
    // Options page
    DrEpiLin,
    DrDots,
    DrDisp,
    ShowPlane,
    ShowPlaneDisp,
    WriteFile,
    DrAlignX,
    DrAlignY,
    dEpipolar,
    UseFick,
    UseHH,
    SetScale,
    Magni,
    DrSquares,
    SquareDist,
    Count
};

// How the computations and renderers see the control panel: a text, a tick, a position, by name.
// Writes go through the same interface at the moment a step makes them, so that the control's
// change handler runs then, exactly as if the program had set the widget itself.
class Controls {
  public:
    virtual ~Controls() = default;
    virtual QString text(Ctl) const = 0;
    virtual void setText(Ctl, const QString &) = 0;
    // A check box ticked, or a radio button selected.
    virtual bool ticked(Ctl) const = 0;
    // A check box's state; for a radio button, true selects it (clearing its partner silently)
    // and false clears it without any notification.
    virtual void setTicked(Ctl, bool) = 0;
    virtual int position(Ctl) const = 0;
    virtual void setPosition(Ctl, int) = 0;
};
