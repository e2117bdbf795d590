#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// The signals that end a session: SIGTERM (a logout, a shutdown), SIGHUP (the terminal that started
// the program closed) and SIGINT (Ctrl-C in it). Only what is safe inside a signal handler may run
// there, so the handler writes the signal's number into a pipe, and the event loop reads it from
// there and runs the program's own closing.
class SessionSignals : public QObject {
    Q_OBJECT
  public:
    // Catches the three signals from now on; one that was ignored when the program started (as
    // nohup ignores SIGHUP) stays ignored. Each one caught runs `onSignal` from the event loop.
    explicit SessionSignals(std::function<void(int signal)> onSignal, QObject *parent = nullptr);
    // The signals take their default action again.
    ~SessionSignals() override;
    SessionSignals(const SessionSignals &) = delete;
    SessionSignals &operator=(const SessionSignals &) = delete;

  private:
    void readSignals();

    std::function<void(int)> onSignal_;
    QSocketNotifier *notifier_ = nullptr;
};

// When the session ends, no box may wait for a user who has gone: what would be shown in an error
// box goes to standard error from now on, and what holds the event loop in a nested loop of its
// own is ended as a user would end it: the open menus, then the dialogs and message boxes (each as
// its Cancel or Escape would).
void dismissDialogsForGood();

// A message for the user, on standard error.
void printMessage(const QString &message);
