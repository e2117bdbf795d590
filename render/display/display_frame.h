#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/floor_int.h"
#include "render/display_list.h"

#include <QSize>

// The one mapping from display units (1.0 = 90 degrees) to pixels of the display bitmap, and
// the epipolar alignment offsets, as set up afresh at every repaint.
struct DisplayFrame {
    int width = 0;
    int height = 0;
    double pixelsPerUnit = 0.0;
    int centerX = 0;
    int centerY = 0;
    double alignOffsetX = 0.0; // radians
    double alignOffsetY = 0.0; // radians

    // Floor of dx·pixelsPerUnit + centerX and dy·pixelsPerUnit + centerY, saturated to 32 bits.
    // In the header: every sample and dot of a repaint goes through it.
    PixelPos mapToPixel(double dx, double dy) const
    {
        return {floorToInt(dx * pixelsPerUnit + static_cast<double>(centerX)),
                floorToInt(dy * pixelsPerUnit + static_cast<double>(centerY))};
    }
};

// Sizes the bitmap to the client area, clears it black and works out scale, centre and the
// alignment offsets (taken from the right eye).
DisplayFrame setUpFrame(Controls &controls, const ProgramState &state, QSize clientSize, DisplayList &list);
