#pragma once

#include "render/canvas_surface.h"
#include "render/display_list.h"

// What the canvas carries from one primitive to the next: the colours, as stored pixels, and the
// current position. A replay starts with a black pen, a white brush and the position (0, 0).
struct CanvasState {
    quint32 pen = CanvasSurface::opaque(qRgb(0, 0, 0));
    quint32 brush = CanvasSurface::opaque(qRgb(255, 255, 255));
    int posX = 0;
    int posY = 0;
};

// Draws the primitives from `first` on onto the surface's rows, with the classic canvas rules, and
// stops at `last` or at a Resize, whichever comes first; returns where it stopped. A Resize is the
// caller's, since it changes the bitmap itself.
const Prim *replay(const Prim *first, const Prim *last, const CanvasSurface &surface, CanvasState &state);

// Whether the primitives from `first` up to `last` or the first Resize draw at all: a line, or a
// shape whose box is not empty.
bool draws(const Prim *first, const Prim *last);
