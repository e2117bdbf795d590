#include "app/window_frame.h"

#include <QWidget>
#include <QWindow>

QMargins frameMargins(const QWidget &window)
{
    const QWindow *handle = window.windowHandle();
    return handle && window.isVisible() ? handle->frameMargins() : QMargins();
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
