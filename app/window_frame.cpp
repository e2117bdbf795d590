#include "app/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace {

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
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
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
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
        &std::free);
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * int(sizeof(std::uint32_t)))
        return std::nullopt;
    // Left, right, top, bottom.
    const auto *e = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return QMargins(int(e[0]), int(e[2]), int(e[1]), int(e[3]));
}

} // namespace

QMargins frameMargins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    if (!handle || !window.isVisible()) return QMargins();
    if (const auto frame = announcedFrame(*handle)) return *frame;
    return handle->frameMargins();
}

QRect outerRect(const QWidget &window)
{
    return window.geometry() + frameMargins(window);
}

void setOuterRect(QWidget &window, const QRect &outer)
{
    const QRect client = outer - frameMargins(window);
    if (client == window.geometry()) return;
    // One request for place and size: a window manager that answers the first of two may report a
    // size the second has already replaced.
    window.setGeometry(client.x(), client.y(), std::max(client.width(), 0), std::max(client.height(), 0));
}

void setOuterMinimum(QWidget &window, QSize outer)
{
    const QMargins m = frameMargins(window);
    window.setMinimumSize(outer.shrunkBy(m).expandedTo(QSize(0, 0)));
}
