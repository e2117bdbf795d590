#include "render/display/display_frame.h"

#include "model/floor_int.h"

DisplayFrame setUpFrame(Controls &controls, const ProgramState &state, QSize clientSize, DisplayList &list)
{
    DisplayFrame f;
    f.width = clientSize.width();
    f.height = clientSize.height();
    list.resize(f.width, f.height);

    // The half of the smaller side, not rounded: 627 / 2 is 313.5.
    const double halfWidth = f.width / 2.0;
    const double halfHeight = f.height / 2.0;
    f.pixelsPerUnit = halfWidth < halfHeight ? halfWidth : halfHeight;
    f.pixelsPerUnit = f.pixelsPerUnit * state.displayScale;
    f.centerX = floorToInt(f.width / 2.0);
    f.centerY = floorToInt(f.height / 2.0);

    list.setPen(qRgb(0, 0, 0));
    list.setBrush(qRgb(0, 0, 0));
    list.fillRect(0, 0, f.width, f.height);

    // Both offsets follow the right eye, whatever the captions of the check boxes say.
    const EyeAngles &right = state.currentAngles[RightEye];
    f.alignOffsetY = controls.ticked(Ctl::DrAlignY) ? -right.vertical : 0.0;
    f.alignOffsetX = controls.ticked(Ctl::DrAlignX) ? right.horizontal : 0.0;
    return f;
}
