#pragma once

#include "format/conversion_error.h"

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

// A control's text that the program cannot use (not a number, a spacing of 0): the message, and
// the control it was read from, so that the user can be shown where the text stands.
class ControlTextError : public ConversionError {
  public:
    ControlTextError(const ConversionError &error, Ctl control) : ConversionError(error), control_(control) {}
    Ctl control() const { return control_; }

  private:
    Ctl control_;
};

// Runs a step that uses the value of one control; a conversion error it raises names the control.
template <class Step> auto fromControl(Ctl control, Step step)
{
    try {
        return step();
    } catch (const ControlTextError &) {
        throw;
    } catch (const ConversionError &error) {
        throw ControlTextError(error, control);
    }
}

// A control's text read as a number (parseFloat, parseInt); a text that does not convert fails
// with a ControlTextError naming the control.
double readFloat(const Controls &controls, Ctl control);
int readInt(const Controls &controls, Ctl control);
