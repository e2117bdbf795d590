/*
 * Wraps the chain function of the same name, converting its strings to and from Qt's.
 */
#include "app/settings_failures.h"

#include "chain/settings_open.h"
#include "panel/guard.h"

namespace quelm::app {

QString settingsFailureMessage(const QString &path, const std::vector<std::exception_ptr> &failures,
                               const chain::ControlStore &controls)
{
    // The lambda supplies the panel's wording for an exception chain passes it.
    return QString::fromStdString(chain::settingsFailureMessage(
        path.toStdString(), failures, controls,
        [](const std::exception_ptr &e) { return panel::guard::describe(e).toStdString(); }));
}

} // namespace quelm::app
