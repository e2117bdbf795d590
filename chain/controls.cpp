#include "chain/controls.h"

#include "chain/control_values.h"
#include "format/fixed_number.h"
#include "format/number_parse.h"

namespace quelm::chain {

using namespace quelm::format;

QString qText(const ControlStore &controls, Ctl control)
{
    return QString::fromStdString(controls.text(control));
}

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

QString describeFailure(const std::exception_ptr &error, bool withPlace)
{
    QString message;
    std::string place;
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("Out of memory");
    } catch (const ControlTextError &e) {
        message = QString::fromStdString(e.what());
        place = fieldPlace(e.control());
    } catch (const std::exception &e) {
        message = QString::fromStdString(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    if (!withPlace || place.empty()) return message;
    return message + QLatin1Char('\n') + QString::fromStdString(place);
}

std::string numberText(const ControlStore &controls, const char *pattern, double value)
{
    return formatFixed(pattern, value, controls.separator());
}

} // namespace quelm::chain
