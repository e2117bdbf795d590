#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QTimer>
#include <array>

class QWidget;

namespace quelm::app {

class TFormMain;

// The placement's judgement of what the window system shows, apart from the window system itself:
// whether the windows stand where they were put, whether to put them there again, and whether the
// user has moved one of them.
//
// While a window manager takes a window over, what the program learns of it passes through states
// that look like a move: the window sits for a moment inside a frame at the screen's corner, or
// the window manager reports a place it read before the program's last request, and Qt takes that
// as the window's. A move is the user's only when Qt and the X server agree on it, the frame is the
// one the window was placed with, and no window manager has taken the window over since it was
// last seen in its place; anything else is waited out, and the windows are placed again.
class PlacementJudge {
  public:
    static constexpr std::size_t count = 3;
    // One window at a check: its frame, and its client rectangle as Qt holds it and as the X
    // server shows it.
    struct Seen {
        QMargins frame;
        QRect held;
        QRect shown;
    };
    enum class Verdict {
        Wait,  // look again once things are quiet
        Place, // place the windows again
        Done,  // all stand where they were put
        Stop,  // the user has moved or resized one: leave them where they are
    };

    // The windows have just been placed: their client rectangles, and the frames placed with.
    void placed(const std::array<QRect, count> &rects, const std::array<QMargins, count> &frames);
    // The events of the window system, in their order. A window manager has put window `window`
    // into a (new) frame.
    void reparented(std::size_t window);
    // An event told the window's client rectangle in the screen's coordinates. The window may have
    // left it again before the next check looks: it was in its place all the same, and a
    // take-over before has ended.
    void reported(std::size_t window, const QRect &rect);
    // `quiet` once no event of the windows has come for a while.
    Verdict check(const std::array<Seen, count> &seen, bool quiet);

  private:
    std::array<QRect, count> placed_;
    std::array<QMargins, count> frames_;
    // Seen in its place since it was put there; taken over by a window manager since it was last
    // seen in its place.
    std::array<bool, count> reached_{};
    std::array<bool, count> takenOver_{};
    // A quiet check has waited for Qt to learn what the X server shows.
    bool waited_ = false;
    // All the windows have stood where they were put since they were placed last: a size that
    // changes from then on, without a new frame, is the user's.
    bool settled_ = false;
    int retries_ = 0;
};

// Places the three windows at start, and places them again whenever the window manager frames
// them anew, until the user moves or resizes one of them.
//
// A window manager frames a window some time after it is mapped, perhaps seconds later (a slow
// session start, a remote display), perhaps never (none runs); the outer rectangles the placement
// speaks of are only known then. Nothing waits for the frames: the windows are placed at once
// with the frames known so far, and each change of a frame places them again, the control window
// where the settings put it and the display at its stored outer size. A window manager still
// taking a window over may answer a request with another size (from size hints it read before
// the last request), or drop it; a window not in its place at the size asked for is asked once
// more when things are quiet, a few times at most. `PlacementJudge` tells a move of the user's
// from the steps of a window manager taking a window over; once the user has moved or resized a
// window, the windows stay where they are.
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
    std::array<QWidget *, PlacementJudge::count> windows_;
    QPoint mainPlace_;
    QSize displaySize_;
    PlacementJudge judge_;
    // A window manager has put the window into a frame.
    std::array<bool, PlacementJudge::count> inFrame_{};
    QTimer retry_;
    int placements_ = 0;
    bool started_ = false;
    bool following_ = true;
    bool checkPending_ = false;
};

} // namespace quelm::app
