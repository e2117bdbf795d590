#include "panel/guard.h"

#include "chain/controls.h"

#include "panel/field_place.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <utility>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

namespace guard {
namespace {

// A modal box takes the pointer: the release of the press that raised it goes to the box, and a
// scroll bar that never sees it goes on repeating its step, each step raising a box of its own.
// So a press of a scroll bar ends here, as the user's release would end it; a bar that is not
// pressed ignores the release.
void endScrollBarPresses()
{
    for (QWidget *w : QApplication::allWidgets()) {
        auto *bar = qobject_cast<QScrollBar *>(w);
        if (!bar) continue;
        const QPointF inside = QRectF(bar->rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, inside, bar->mapToGlobal(inside), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
    }
}

void showErrorBox(const QString &message)
{
    endScrollBarPresses();
    QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Quelm"), message);
}

Reporter reporter = showErrorBox;
Collector collector;
const Fields *fields = nullptr;
int depth = 0;
std::exception_ptr pending;

// The field whose text the failure could not use, if the panel has it.
QWidget *failedField(const std::exception_ptr &error)
{
    if (!fields) return nullptr;
    try {
        std::rethrow_exception(error);
    } catch (const ControlTextError &e) {
        return fields->widget(e.control());
    } catch (...) {
        return nullptr;
    }
}

} // namespace

Collector setCollector(Collector c)
{
    return std::exchange(collector, std::move(c));
}

Reporter setReporter(Reporter r)
{
    Reporter previous = std::move(reporter);
    reporter = r ? std::move(r) : Reporter(showErrorBox);
    return previous;
}

const Fields *setFields(const Fields *f)
{
    return std::exchange(fields, f);
}

QString describe(const std::exception_ptr &error)
{
    // The place comes from the table of controls, which the fields take their captions from.
    return QString::fromStdString(describeFailure(error, fields != nullptr && failedField(error) != nullptr));
}

void rethrowPending()
{
    if (!pending) return;
    std::exception_ptr error = std::move(pending);
    pending = nullptr;
    std::rethrow_exception(error);
}

void run(const std::function<void()> &body, Cause cause)
{
    if (pending) return;
    ++depth;
    std::exception_ptr error;
    try {
        body();
    } catch (...) {
        error = std::current_exception();
    }
    --depth;
    if (depth > 0) {
        if (error) pending = error;
        return;
    }
    // Outermost: also a failure that a nested run stored and nobody rethrew.
    if (!error) std::swap(error, pending);
    pending = nullptr;
    if (!error) return;
    if (collector) return collector(error);
    const QPointer<QWidget> field = failedField(error);
    reporter(describe(error));
    // The box is closed: the user goes on where the text stands.
    if (field && cause == Cause::User) showField(field);
}

} // namespace guard

} // namespace quelm::panel
