#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace quelm::app {

// The sizes and places the program speaks of are outer rectangles, frame included; Qt places a
// window's client area. The frame is asked of the window system each time, since a window manager
// may frame a window, or frame it anew, at any moment after it is shown (without one the frame is
// empty).
QMargins frameMargins(const QWidget &window);
// While one lives, each window's frame is asked once and then held: steps that must agree on the
// frames (rectangles set, then read back) see the same ones though the window manager frames a
// window between them.
class HeldFrames {
  public:
    HeldFrames();
    ~HeldFrames();
    HeldFrames(const HeldFrames &) = delete;
    HeldFrames &operator=(const HeldFrames &) = delete;

  private:
    bool outermost_;
};
QRect outerRect(const QWidget &window);
// The client rectangle the window system shows, which may not yet be the one Qt holds.
QRect shownClientRect(const QWidget &window);
// Places and sizes the window so that its outer rectangle is `outer`, as far as its minimum size
// allows.
void setOuterRect(QWidget &window, const QRect &outer);
// Qt holds a minimum for the client area; the frame comes off the outer minimum.
void setOuterMinimum(QWidget &window, QSize outer);

} // namespace quelm::app
