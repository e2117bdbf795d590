#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// The sizes and places the program speaks of are outer rectangles, frame included; Qt places a
// window's client area. The frame is asked of the window system each time, since a window manager
// may frame a window, or frame it anew, at any moment after it is shown (without one the frame is
// empty).
QMargins frameMargins(const QWidget &window);
QRect outerRect(const QWidget &window);
// Places and sizes the window so that its outer rectangle is `outer`, as far as its minimum size
// allows.
void setOuterRect(QWidget &window, const QRect &outer);
// Qt holds a minimum for the client area; the frame comes off the outer minimum.
void setOuterMinimum(QWidget &window, QSize outer);
