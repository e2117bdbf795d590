/*
 * Turns control texts into numbers and failures into messages. The throwing reads run inside
 * fromControl, so a text that does not convert leaves as a ControlTextError carrying its control,
 * which describeFailure uses to look up the place.
 */
#include "chain/controls.h"

#include "chain/control_values.h"
#include "format/fixed_number.h"
#include "format/number_parse.h"

namespace quelm::chain {

using namespace quelm::format;

// Read from the store's own UTF-8, since a text read from a file may be megabytes.
double readFloat(const ControlStore &controls, Ctl control)
{
    return fromControl(control, [&] { return parseFloat(controls.text(control), controls.separator()); });
}

int readInt(const ControlStore &controls, Ctl control)
{
    return fromControl(control, [&] { return parseInt(controls.text(control), controls.separator()); });
}

std::optional<double> tryReadFloat(const ControlStore &controls, Ctl control)
{
    return tryParseFloat(controls.text(control), controls.separator());
}

std::string describeFailure(const std::exception_ptr &error, bool withPlace)
{
    std::string message;
    std::string place;
    try {
        // Rethrowing is what gives access to the stored exception's type, so error must not be
        // null. The first handler that matches wins: std::bad_alloc has to stand before
        // std::exception, or its own what() would be shown instead.
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        message = "Out of memory";
    } catch (const ControlTextError &e) {
        message = e.what();
        place = fieldPlace(e.control());
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    if (!withPlace || place.empty()) return message;
    return message + '\n' + place;
}

std::string numberText(const ControlStore &controls, const char *pattern, double value)
{
    return formatFixed(pattern, value, controls.separator());
}

} // namespace quelm::chain
