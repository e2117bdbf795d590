#include "app/settings_failures.h"

#include "chain/control_values.h"
#include "chain/controls.h"
#include "format/shown_text.h"
#include "panel/guard.h"

#include <QStringList>

namespace quelm::app {

using namespace quelm::chain;
using namespace quelm::format;
using namespace quelm::panel;

QString settingsFailureMessage(const QString &path, const std::vector<std::exception_ptr> &failures,
                               const ControlStore &controls)
{
    QStringList values, others;
    std::vector<Ctl> named;
    for (const std::exception_ptr &failure : failures) {
        try {
            std::rethrow_exception(failure);
        } catch (const ControlTextError &e) {
            const ControlValue &v = controlEntry(e.control());
            if (v.caption && v.page) {
                if (std::find(named.begin(), named.end(), e.control()) != named.end()) continue;
                named.push_back(e.control());
                values << QStringLiteral("'%1' in \"%2\" (%3)")
                              .arg(
                                  QString::fromStdString(shownText(controls.text(e.control()), quotedLength)),
                                  QString::fromUtf8(v.caption), QString::fromUtf8(v.page));
                continue;
            }
        } catch (...) {
        }
        const QString message = guard::describe(failure);
        if (!others.contains(message)) others << message;
    }
    QStringList paragraphs;
    if (values.size() == 1)
        paragraphs << QStringLiteral("The settings file '%1' holds a value Quelm cannot read: %2")
                          .arg(path, values[0]);
    else if (!values.isEmpty())
        paragraphs << QStringLiteral("The settings file '%1' holds values Quelm cannot read: %2")
                          .arg(path, values.join(QStringLiteral(", ")));
    return (paragraphs + others).join(QStringLiteral("\n\n"));
}

} // namespace quelm::app
