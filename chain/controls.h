#pragma once

#include "chain/control_table.h"
#include "format/conversion_error.h"

#include <QString>

// Every control whose value the computations read or write, named as on the pages, in the order of
// the table of controls.
enum class Ctl {
#define QUELM_CONTROL_NAME(name, entry) name,
    QUELM_CONTROLS(QUELM_CONTROL_NAME)
#undef QUELM_CONTROL_NAME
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
