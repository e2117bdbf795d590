#pragma once

#include "chain/ctl.h"

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace quelm::panel {

// The control panel's fields, by control, which a failure to read one names and shows.
class Fields {
  public:
    virtual QWidget *widget(chain::Ctl name) const = 0;

  protected:
    ~Fields() = default;
};

// The error boundary. A failure stops the whole chain of the user's action at that point, as an
// exception unwinding through every handler fired synchronously inside it would, and is reported
// once. Exceptions must not cross Qt's signal machinery, so every slot runs inside guard::run:
// the outermost run (the one a user event reached) reports; a run nested inside another stores
// the exception and returns, and the program's own setters (set_value.h) rethrow it once the
// signal has returned. While a failure is on its way out, further guarded slots do not run.
//
// A failure to use a control's text (ControlTextError) is reported with the place of its field,
// and when the user's own action raised it, the field is shown once the report is closed.
namespace guard {

using Reporter = std::function<void(const QString &message)>;

// Replaces the reporter (the standard error box by default); returns the previous one.
Reporter setReporter(Reporter reporter);
// While set, a failure that would be reported goes to the collector instead, as it is, for a
// report of its own later (the start's one box); returns the previous one.
using Collector = std::function<void(const std::exception_ptr &error)>;
Collector setCollector(Collector collector);

// The control panel whose fields failures name (none by default); returns the previous one.
const Fields *setFields(const Fields *fields);

// Who started a run. A failure of the user's own action (a slot of a control, a key) shows the
// field it could not read; one of the program's own (the start, the end, a window it sizes)
// leaves the page shown as it is.
enum class Cause { Program, User };

void run(const std::function<void()> &body, Cause cause = Cause::Program);

// Rethrows a failure stored by a nested run, if any.
void rethrowPending();

// The message a failure is reported with.
QString describe(const std::exception_ptr &error);

} // namespace guard

// A slot that runs a handler inside the boundary.
template <class Obj, class... Args>
std::function<void(Args...)> guarded(Obj *object, void (Obj::*handler)(Args...))
{
    return [object, handler](Args... args) {
        guard::run([&] { (object->*handler)(args...); }, guard::Cause::User);
    };
}

template <class F> std::function<void()> guarded(F body)
{
    return [body]() { guard::run(body, guard::Cause::User); };
}

} // namespace quelm::panel
