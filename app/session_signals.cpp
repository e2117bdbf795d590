/*
 * Turns process signals into callbacks run by Qt's event loop, through a pipe shared by the whole
 * process. The constructor opens the pipe and watches its read end before it installs the handler,
 * and the destructor undoes this with the handlers first. While one SessionSignals holds the pipe,
 * a second one catches nothing. The free functions at the end help with closing: one prints to
 * standard error, the other ends open popups and dialogs.
 */
#include "app/session_signals.h"

#include "panel/guard.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array caught{SIGTERM, SIGHUP, SIGINT};

// The pipe's two ends; the handler writes into the second.
int pipeEnds[2] = {-1, -1};

extern "C" void onCaughtSignal(int signal)
{
    // write() may change errno, and the interrupted code may be about to read its own.
    const int saved = errno;
    const char number = static_cast<char>(signal);
    // The pipe does not block; a full one already holds a close to carry out.
    if (write(pipeEnds[1], &number, 1) < 0) {
    }
    errno = saved;
}

bool ignoredAtStart(int signal)
{
    struct sigaction current = {};
    return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

SessionSignals::SessionSignals(std::function<void(int)> onSignal, QObject *parent)
    : QObject(parent), onSignal_(std::move(onSignal))
{
    // With the pipe already taken, or not to be had, notifier_ stays null, which tells the
    // destructor that there is nothing to undo.
    if (pipeEnds[0] >= 0 || pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionSignals::readSignals);
    for (int signal : caught) {
        if (ignoredAtStart(signal)) continue;
        struct sigaction action = {};
        action.sa_handler = onCaughtSignal;
        sigemptyset(&action.sa_mask);
        // The calls a signal interrupts in the toolkit go on.
        action.sa_flags = SA_RESTART;
        sigaction(signal, &action, nullptr);
    }
}

SessionSignals::~SessionSignals()
{
    if (!notifier_) return;
    // The handlers go before the pipe closes, or a late signal would write to a closed or reused
    // descriptor. A signal whose handler is no longer onCaughtSignal is left alone.
    for (int signal : caught) {
        struct sigaction current = {};
        if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler != onCaughtSignal) continue;
        current.sa_handler = SIG_DFL;
        sigaction(signal, &current, nullptr);
    }
    delete notifier_;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void SessionSignals::readSignals()
{
    char numbers[16];
    ssize_t n;
    // The read end does not block, so the loop ends once the pipe is empty. SIGINT then SIGTERM
    // before the loop runs gives bytes 2 and 15, hence two calls in that order.
    while ((n = read(pipeEnds[0], numbers, sizeof numbers)) > 0)
        for (ssize_t i = 0; i < n; ++i) onSignal_(numbers[i]);
}

void printMessage(const QString &message)
{
    std::fprintf(stderr, "quelm: %s\n", message.toLocal8Bit().constData());
}

void dismissDialogsForGood()
{
    guard::setReporter(printMessage);
    // A popup that refuses to close would be returned again and again, so the loop gives up on it.
    while (QWidget *popup = QApplication::activePopupWidget())
        if (!popup->close()) break;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible()) dialog->reject();
}
