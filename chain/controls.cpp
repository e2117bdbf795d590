/*
 * Parses a control's text inside fromControl, so that a failed conversion is rethrown naming that
 * control.
 */
#include "chain/controls.h"

#include "format/number_parse.h"

double readFloat(const Controls &controls, Ctl control)
{
    return fromControl(control, [&] { return parseFloat(controls.text(control)); });
}

int readInt(const Controls &controls, Ctl control)
{
    return fromControl(control, [&] { return parseInt(controls.text(control)); });
}
