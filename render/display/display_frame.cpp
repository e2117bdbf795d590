#include "render/display/display_frame.h"

#include "render/palette.h"

namespace quelm::render {

using namespace quelm::model;

DisplayFrame setUpFrame(Size clientSize, double displayScale, const EyePair &currentAngles,
                        FrameAlignment alignment, DisplayList &list)
{
    DisplayFrame f;
    f.width = clientSize.width;
    f.height = clientSize.height;
    list.resize(f.width, f.height);

    // The half of the smaller side, not rounded: 627 / 2 is 313.5.
    const double halfWidth = f.width / 2.0;
    const double halfHeight = f.height / 2.0;
    f.pixelsPerUnit = halfWidth < halfHeight ? halfWidth : halfHeight;
    f.pixelsPerUnit = f.pixelsPerUnit * displayScale;
    f.centerX = floorToInt(f.width / 2.0);
    f.centerY = floorToInt(f.height / 2.0);

    list.setPen(palette::black);
    list.setBrush(palette::black);
    list.fillRect(0, 0, f.width, f.height);

    // Both offsets follow the right eye, whatever the captions of the check boxes say.
    const EyeAngles &right = currentAngles[RightEye];
    f.alignOffsetY = alignment.y ? -right.vertical : 0.0;
    f.alignOffsetX = alignment.x ? right.horizontal : 0.0;
    return f;
}

} // namespace quelm::render
