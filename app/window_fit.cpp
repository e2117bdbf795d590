#include "app/window_fit.h"

#include <algorithm>

namespace quelm::app {

namespace {

// The gap AlignForms leaves between the windows.
constexpr int gap = 4;

bool inside(const QRect &area, const QRect &r)
{
    return area.contains(r);
}

// One extent of a window moved inside [first, first + room): as far as it must, and to the start
// where it is longer than the room.
int within(int start, int length, int first, int room)
{
    return std::max(first, std::min(start, first + room - length));
}

// One extent of the display beside the control window: made shorter down to its minimum where
// it would pass the end, then moved back where even the minimum passes it.
void fitExtent(int &start, int &length, int minimum, int first, int room)
{
    const int end = first + room;
    if (start + length > end) length = std::max(minimum, end - start);
    start = within(start, length, first, room);
    length = std::min(length, std::max(room, minimum));
}

} // namespace

WindowRects fitOnDesktop(const WindowRects &aligned, const QRect &available, QSize displayMinimum)
{
    if (inside(available, aligned.main) && inside(available, aligned.display) &&
        inside(available, aligned.eyes))
        return aligned;
    WindowRects r = aligned;
    // Where the desktop is wide enough, the control window leaves room for the display's minimum
    // beside it, so that it stays clear of the pictures.
    int mainX = within(r.main.x(), r.main.width(), available.x(), available.width());
    const int pair = r.main.width() + gap + displayMinimum.width();
    if (pair <= available.width()) mainX = std::min(mainX, available.x() + available.width() - pair);
    r.main.moveTo(mainX, within(r.main.y(), r.main.height(), available.y(), available.height()));

    int x = r.main.right() + 1 + gap, width = r.display.width();
    int y = r.main.y(), height = r.display.height();
    fitExtent(x, width, displayMinimum.width(), available.x(), available.width());
    fitExtent(y, height, displayMinimum.height(), available.y(), available.height());
    r.display = QRect(x, y, width, height);

    const QSize eyes = r.eyes.size();
    const QRect right(QPoint(r.display.right() + 1 + gap, r.display.y()), eyes);
    const QRect below(QPoint(r.main.x(), r.main.bottom() + 1 + gap), eyes);
    if (inside(available, right))
        r.eyes = right;
    else if (inside(available, below))
        r.eyes = below;
    else
        r.eyes = QRect(QPoint(within(r.display.right() + 1 - eyes.width(), eyes.width(), available.x(),
                                     available.width()),
                              within(r.display.bottom() + 1 - eyes.height(), eyes.height(), available.y(),
                                     available.height())),
                       eyes);
    return r;
}

} // namespace quelm::app
