#include "render/display/display_frame.h"

PixelPos DisplayFrame::mapToPixel(double, double) const
{
    return {};
}

DisplayFrame setUpFrame(Controls &, const ProgramState &, QSize clientSize, DisplayList &list)
{
    DisplayFrame f;
    f.width = clientSize.width();
    f.height = clientSize.height();
    list.resize(f.width, f.height);
    list.setPen(qRgb(0, 0, 0));
    list.setBrush(qRgb(0, 0, 0));
    list.fillRect(0, 0, f.width, f.height);
    return f;
}
