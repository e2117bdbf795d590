#include "app/window_placement.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/window_fit.h"
#include "app/window_frame.h"
#include "panel/guard.h"

#include <QCoreApplication>
#include <QScreen>
#include <QWidget>
#include <utility>
#include <xcb/xcb.h>

namespace quelm::app {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;

namespace {

// A window left short of its place after this many extra requests keeps the place the window
// manager gives it.
constexpr int maxRetries = 3;
// A request answered in steps passes through rectangles on its way; a window is asked again only
// once its window system has been quiet this long.
constexpr int quietMs = 250;

} // namespace

void PlacementJudge::placed(const std::array<QRect, count> &rects, const std::array<QMargins, count> &frames)
{
    placed_ = rects;
    frames_ = frames;
    reached_.fill(false);
    waited_ = false;
    settled_ = false;
}

void PlacementJudge::reparented(std::size_t window)
{
    if (window < count) takenOver_[window] = true;
}

void PlacementJudge::reported(std::size_t window, const QRect &rect)
{
    if (window >= count || rect != placed_[window]) return;
    reached_[window] = true;
    takenOver_[window] = false;
}

PlacementJudge::Verdict PlacementJudge::check(const std::array<Seen, count> &seen, bool quiet)
{
    bool framed = false;
    for (std::size_t i = 0; i < count; ++i)
        if (seen[i].frame != frames_[i]) framed = true;
    if (framed) {
        retries_ = 0;
        return Verdict::Place;
    }
    bool behind = false, disagree = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Seen &s = seen[i];
        // Shown in its place, though Qt may still hold a place the window manager reported before.
        if (s.shown == placed_[i]) reached_[i] = true;
        // In its place: a take-over has ended, and a move from now on is the user's.
        if (s.held == placed_[i] && s.shown == placed_[i]) {
            takenOver_[i] = false;
            continue;
        }
        // A window manager may still change a window's size for a while after taking it over (from
        // size hints it read before the last request), but it does not move it: the user moved
        // it, or resized it again once the program has asked often enough, or resized it once all
        // the windows had stood in their places. It is judged at once, since a window manager that
        // starts next would frame it where it stands.
        if (reached_[i] && !takenOver_[i] && s.held == s.shown &&
            (s.shown.topLeft() != placed_[i].topLeft() || retries_ >= maxRetries || settled_))
            return Verdict::Stop;
        behind = true;
        if (s.held != s.shown) disagree = true;
    }
    if (!quiet) {
        waited_ = false;
        return Verdict::Wait;
    }
    // Qt still holding another rectangle than the X server shows may only wait for the window
    // manager's report of a change (the user's move among them): it gets one more quiet while.
    if (disagree && !std::exchange(waited_, true)) return Verdict::Wait;
    if (!behind) {
        settled_ = true;
        return Verdict::Done;
    }
    if (retries_ >= maxRetries) return Verdict::Done;
    ++retries_;
    return Verdict::Place;
}

WindowPlacement::WindowPlacement(TFormMain &main, QWidget &eyes, QWidget &display)
    : QObject(&main), main_(main), windows_{&main, &eyes, &display}
{
    retry_.setSingleShot(true);
    retry_.setInterval(quietMs);
    connect(&retry_, &QTimer::timeout, this, [this] { check(true); });
}

WindowPlacement::~WindowPlacement()
{
    stop();
}

void WindowPlacement::start()
{
    mainPlace_ = outerRect(main_).topLeft();
    displaySize_ = outerRect(*windows_[2]).size();
    started_ = true;
    place();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

void WindowPlacement::stop()
{
    if (!following_) return;
    following_ = false;
    retry_.stop();
    if (started_) QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowPlacement::place()
{
    ++placements_;
    // The frames this placement works with: one that changes while it runs is a change for the
    // next check.
    HeldFrames held;
    std::array<QMargins, PlacementJudge::count> frames;
    for (std::size_t i = 0; i < windows_.size(); ++i) frames[i] = frameMargins(*windows_[i]);
    QWidget &display = *windows_[2];
    setOuterMinimum(*windows_[1], TFormEyes::minimumOuterSize);
    setOuterMinimum(display, TFormDisplay::minimumOuterSize);
    setOuterRect(main_, QRect(mainPlace_, outerRect(main_).size()));
    setOuterRect(display, QRect(outerRect(display).topLeft(), displaySize_));
    guard::run([this] { main_.AlignForms(); });
    // A place from a larger desktop, or a first start on a small one, would leave part of a
    // window where the user cannot reach it; only then are the windows pulled onto the desktop.
    if (const QScreen *screen = main_.screen()) {
        QWidget &eyes = *windows_[1];
        const WindowRects aligned{outerRect(main_), outerRect(display), outerRect(eyes)};
        const WindowRects fitted =
            fitOnDesktop(aligned, screen->availableVirtualGeometry(), TFormDisplay::minimumOuterSize);
        if (fitted.main != aligned.main) setOuterRect(main_, fitted.main);
        if (fitted.display != aligned.display) setOuterRect(display, fitted.display);
        if (fitted.eyes != aligned.eyes) setOuterRect(eyes, fitted.eyes);
    }
    std::array<QRect, PlacementJudge::count> rects;
    for (std::size_t i = 0; i < windows_.size(); ++i) rects[i] = windows_[i]->geometry();
    judge_.placed(rects, frames);
    // A placement that changes nothing brings no event; the check comes all the same.
    retry_.start();
}

// Runs after the window system's events of a batch have been handled, so that the frames and
// rectangles read here are the ones those events brought.
void WindowPlacement::check(bool quiet)
{
    if (!quiet) checkPending_ = false;
    if (!following_) return;
    std::array<PlacementJudge::Seen, PlacementJudge::count> seen;
    for (std::size_t i = 0; i < windows_.size(); ++i)
        seen[i] = {frameMargins(*windows_[i]), windows_[i]->geometry(), shownClientRect(*windows_[i])};
    switch (judge_.check(seen, quiet)) {
    case PlacementJudge::Verdict::Wait:
        retry_.start();
        break;
    case PlacementJudge::Verdict::Place:
        place();
        break;
    case PlacementJudge::Verdict::Done:
        retry_.stop();
        break;
    case PlacementJudge::Verdict::Stop:
        stop();
        break;
    }
}

bool WindowPlacement::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!following_ || eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const int type = event->response_type & 0x7f;
    xcb_window_t window = XCB_WINDOW_NONE;
    if (type == XCB_CONFIGURE_NOTIFY)
        window = reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window;
    else if (type == XCB_REPARENT_NOTIFY)
        window = reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window;
    else if (type == XCB_PROPERTY_NOTIFY)
        window = reinterpret_cast<const xcb_property_notify_event_t *>(event)->window;
    else
        return false;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i]->internalWinId() != window) continue;
        if (type == XCB_REPARENT_NOTIFY) {
            inFrame_[i] = true;
            judge_.reparented(i);
        }
        if (type == XCB_CONFIGURE_NOTIFY && windows_[i]->devicePixelRatio() == 1.0) {
            // The screen's coordinates are those of a window manager's report (sent), or of the X
            // server's for a window that no frame holds.
            const auto *e = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
            if ((event->response_type & 0x80) || !inFrame_[i])
                judge_.reported(i, QRect(e->x, e->y, e->width, e->height));
        }
        if (!checkPending_) {
            checkPending_ = true;
            QMetaObject::invokeMethod(
                this, [this] { check(false); }, Qt::QueuedConnection);
        }
        break;
    }
    return false;
}

} // namespace quelm::app
