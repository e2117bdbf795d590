#pragma once

#include <QRect>
#include <QSize>

namespace quelm::app {

// The three windows' outer rectangles, frames included.
struct WindowRects {
    QRect main, display, eyes;
};

// The windows as the settings and AlignForms place them, kept reachable on the available desktop:
// where all three lie inside it they stay exactly where they are. Otherwise the control window is
// moved inside it first (its top left corner at least, so that its title bar can be reached), and
// left as far as it takes for the display's minimum to fit beside it, where the desktop is that
// wide. The display stays beside it where it can: made narrower or lower down to its minimum to
// fit there, and moved left or up only where even its minimum does not fit. The eye view then goes to the
// right of the display if it fits there, else below the control window, else over the display's
// lower right corner.
WindowRects fitOnDesktop(const WindowRects &aligned, const QRect &available, QSize displayMinimum);

} // namespace quelm::app
