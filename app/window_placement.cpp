#include "app/window_placement.h"

#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/window_frame.h"
#include "panel/guard.h"

#include <QCoreApplication>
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
    for (std::size_t i = 0; i < windows_.size(); ++i) frames_[i] = frameMargins(*windows_[i]);
    QWidget &display = *windows_[2];
    setOuterMinimum(*windows_[1], TFormEyes::minimumOuterSize);
    setOuterMinimum(display, TFormDisplay::minimumOuterSize);
    setOuterRect(main_, QRect(mainPlace_, outerRect(main_).size()));
    setOuterRect(display, QRect(outerRect(display).topLeft(), displaySize_));
    guard::run([this] { main_.AlignForms(); });
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        placed_[i] = windows_[i]->geometry();
        reached_[i] = false;
        shown_[i] = false;
    }
}

// Runs after the window system's events of a batch have been handled, so that the frames and
// rectangles read here are the ones those events brought.
void WindowPlacement::check(bool quiet)
{
    if (!quiet) checkPending_ = false;
    if (!following_) return;
    bool framed = false;
    for (std::size_t i = 0; i < windows_.size(); ++i)
        if (frameMargins(*windows_[i]) != frames_[i]) framed = true;
    if (framed) {
        retries_ = 0;
        place();
        return;
    }
    bool behind = false, settling = false;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const QRect now = windows_[i]->geometry();
        // Until the window system has answered, the rectangle is only the one asked for.
        if (std::exchange(answered_[i], false) && now == placed_[i]) shown_[i] = true;
        // A request that no answer followed may have been dropped: what the window system shows
        // tells.
        if (now == placed_[i] && (shown_[i] || !quiet || shownClientRect(*windows_[i]) == now)) {
            // In its place, and nothing has changed it since for a while.
            if (shown_[i] && quiet) reached_[i] = true;
            if (!reached_[i]) settling = true;
            continue;
        }
        // It was in its place, and has left it with the same frame. A window manager may still
        // change its size for a while after taking it over (from size hints it read before the
        // last request), but it does not move it: the user moved it, or resized it again once
        // the program has asked often enough.
        if ((shown_[i] || reached_[i]) &&
            (now.topLeft() != placed_[i].topLeft() || (reached_[i] && retries_ >= maxRetries))) {
            stop();
            return;
        }
        shown_[i] = false;
        reached_[i] = false;
        behind = true;
    }
    if (!behind && !settling) {
        retry_.stop();
    } else if (!quiet) {
        retry_.start();
    } else if (behind && retries_ < maxRetries) {
        ++retries_;
        place();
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
        if (type == XCB_CONFIGURE_NOTIFY) answered_[i] = true;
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
