#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <array>

class QWidget;
class TFormMain;

// Places the three windows at start, and places them again whenever the window manager frames
// them anew, until the user moves or resizes one of them.
//
// A window manager frames a window some time after it is mapped, perhaps seconds later (a slow
// session start, a remote display), perhaps never (none runs); the outer rectangles the placement
// speaks of are only known then. Nothing waits for the frames: the windows are placed at once
// with the frames known so far, and each change of a frame places them again, the control window
// where the settings put it and the display at its stored outer size. A window manager still
// taking a window over may answer a request with another size (from size hints it read before
// the last request, or a request it dropped); a window not in its place at the size asked for is
// asked once more when things are quiet, a few times at most. A window that was reported in its
// place and has moved with the same frame, or changed its size once the program has asked often
// enough, was moved or resized by the user, and from then on the windows stay where they are.
class WindowPlacement : public QObject, public QAbstractNativeEventFilter {
  public:
    WindowPlacement(TFormMain &main, QWidget &eyes, QWidget &display);
    ~WindowPlacement() override;

    // Places the windows, the settings applied: the control window's outer top-left and the
    // display's outer size are the ones they hold now.
    void start();

    // How often the windows were placed; the first placement is the one at start.
    int placements() const { return placements_; }
    bool following() const { return following_; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    void place();
    // Compares the windows with their places; `quiet` once no event has come for a while.
    void check(bool quiet);
    void stop();

    TFormMain &main_;
    std::array<QWidget *, 3> windows_;
    QPoint mainPlace_;
    QSize displaySize_;
    // Where each window was put last (its client rectangle), and with which frame.
    std::array<QRect, 3> placed_;
    std::array<QMargins, 3> frames_;
    // Reported in its place by the window system since it was put there; and left there for a
    // while by the window manager.
    std::array<bool, 3> shown_{};
    std::array<bool, 3> reached_{};
    // The window system has reported the window's rectangle since the last check.
    std::array<bool, 3> answered_{};
    QTimer retry_;
    int placements_ = 0;
    int retries_ = 0;
    bool started_ = false;
    bool following_ = true;
    bool checkPending_ = false;
};
