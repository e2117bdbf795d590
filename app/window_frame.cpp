#include "app/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace quelm::app {

namespace {

// The replies of xcb are the caller's to free.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *xcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t frameExtentsAtom(xcb_connection_t *c)
{
    static const xcb_atom_t atom = [c] {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }();
    return atom;
}

// The frame a window manager has announced for the window, when it has announced one. Qt reads it
// once and keeps it until told of a change; a window manager that frames a window while Qt is
// still taking its place may leave Qt with a frame the window no longer has.
std::optional<QMargins> announcedFrame(const QWindow &handle)
{
    xcb_connection_t *c = xcbConnection();
    if (!c) return std::nullopt;
    const xcb_atom_t atom = frameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE) return std::nullopt;
    const auto window = static_cast<xcb_window_t>(handle.winId());
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(std::uint32_t)))
        return std::nullopt;
    // Left, right, top, bottom, in the screen's pixels; the window's geometry is in Qt's own.
    const auto *e = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return (QMarginsF(e[0], e[2], e[1], e[3]) / handle.devicePixelRatio()).toMargins();
}

std::map<const QWidget *, QMargins> *heldFrames = nullptr;

QMargins askFrame(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle || !window.isVisible()) return QMargins();
    if (const auto frame = announcedFrame(*handle)) return *frame;
    return handle->frameMargins();
}

} // namespace

QRect shownClientRect(const QWidget &window)
{
    xcb_connection_t *c = xcbConnection();
    const QWindow *handle = window.windowHandle();
    // Under a scale factor Qt rounds the screen's pixels in its own way; its rectangle stands then.
    if (!c || !handle || !window.isVisible() || handle->devicePixelRatio() != 1.0) return window.geometry();
    const auto id = static_cast<xcb_window_t>(handle->winId());
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr),
                                             &std::free);
    if (!geometry) return window.geometry();
    Reply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, geometry->root, 0, 0), nullptr),
        &std::free);
    if (!place) return window.geometry();
    return QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
}

HeldFrames::HeldFrames() : outermost_(!heldFrames)
{
    if (outermost_) heldFrames = new std::map<const QWidget *, QMargins>;
}

HeldFrames::~HeldFrames()
{
    if (!outermost_) return;
    delete heldFrames;
    heldFrames = nullptr;
}

QMargins frameMargins(const QWidget &window)
{
    if (!heldFrames) return askFrame(window);
    const auto held = heldFrames->find(&window);
    if (held != heldFrames->end()) return held->second;
    return heldFrames->emplace(&window, askFrame(window)).first->second;
}

QRect outerRect(const QWidget &window)
{
    return window.geometry() + frameMargins(window);
}

void setOuterRect(QWidget &window, const QRect &outer)
{
    const QRect client = outer - frameMargins(window);
    if (client == window.geometry()) {
        // A window manager still taking the window over may drop a request; Qt then holds the
        // rectangle asked for as the window's own, and would not ask again.
        if (client == shownClientRect(window)) return;
        if (xcb_connection_t *c = xcbConnection()) {
            const std::uint32_t values[] = {std::uint32_t(client.x()), std::uint32_t(client.y()),
                                            std::uint32_t(std::max(client.width(), 1)),
                                            std::uint32_t(std::max(client.height(), 1))};
            xcb_configure_window(c, static_cast<xcb_window_t>(window.windowHandle()->winId()),
                                 XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                     XCB_CONFIG_WINDOW_HEIGHT,
                                 values);
            xcb_flush(c);
        }
        return;
    }
    // One request for place and size: a window manager that answers the first of two may report a
    // size the second has already replaced.
    window.setGeometry(client.x(), client.y(), std::max(client.width(), 0), std::max(client.height(), 0));
}

void setOuterMinimum(QWidget &window, QSize outer)
{
    const QMargins m = frameMargins(window);
    window.setMinimumSize(outer.shrunkBy(m).expandedTo(QSize(0, 0)));
}

} // namespace quelm::app
