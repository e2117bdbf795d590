#pragma once

#include "chain/control_store.h"
#include "format/conversion_error.h"

#include <exception>
#include <optional>
#include <string>

namespace quelm::chain {

// A control's text that the program cannot use (not a number, a spacing of 0): the message, and
// the control it was read from, so that the user can be shown where the text stands.
class ControlTextError : public format::ConversionError {
  public:
    ControlTextError(const format::ConversionError &error, Ctl control)
        : format::ConversionError(error), control_(control)
    {
    }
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
    } catch (const format::ConversionError &error) {
        throw ControlTextError(error, control);
    }
}

// A control's text read as a number (parseFloat, parseInt), with the store's separator read as one
// besides the point and the comma; a text that does not convert fails with a ControlTextError
// naming the control.
double readFloat(const ControlStore &controls, Ctl control);
int readInt(const ControlStore &controls, Ctl control);
// The same, quiet, where a text that does not convert has a meaning of its own.
std::optional<double> tryReadFloat(const ControlStore &controls, Ctl control);

// A number written into a control's text in a pattern of formatFixed with the store's separator.
std::string numberText(const ControlStore &controls, const char *pattern, double value);

// The message a failure is reported with (UTF-8): its own words and, for a text of a field that
// the program could not use, where the field stands (fieldPlace) on a line of its own.
std::string describeFailure(const std::exception_ptr &error, bool withPlace = true);

} // namespace quelm::chain
