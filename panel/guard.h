#pragma once

#include <QString>
#include <exception>
#include <functional>

// The error boundary. A failure stops the whole chain of the user's action at that point, as an
// exception unwinding through every handler fired synchronously inside it would, and is reported
// once. Exceptions must not cross Qt's signal machinery, so every slot runs inside guard::run:
// the outermost run (the one a user event reached) reports; a run nested inside another stores
// the exception and returns, and the program's own setters (set_value.h) rethrow it once the
// signal has returned. While a failure is on its way out, further guarded slots do not run.
namespace guard {

using Reporter = std::function<void(const QString &message)>;

// Replaces the reporter (the standard error box by default); returns the previous one.
Reporter setReporter(Reporter reporter);

void run(const std::function<void()> &body);

// Rethrows a failure stored by a nested run, if any.
void rethrowPending();

// The message a failure is reported with.
QString describe(const std::exception_ptr &error);

} // namespace guard

// A slot that runs a handler inside the boundary.
template <class Obj, class... Args>
std::function<void(Args...)> guarded(Obj *object, void (Obj::*handler)(Args...))
{
    return [object, handler](Args... args) { guard::run([&] { (object->*handler)(args...); }); };
}

template <class F> std::function<void()> guarded(F body)
{
    return [body]() { guard::run(body); };
}
