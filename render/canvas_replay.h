#pragma once

#include "render/canvas_surface.h"
#include "render/display_list.h"

// Draws the primitives from `first` on onto the surface's rows, with the classic canvas rules, and
// stops at `last` or at a Resize, whichever comes first; returns where it stopped. A Resize is the
// caller's, since it changes the bitmap itself. The state carries the colours and the position from
// one call to the next.
using Cell = DisplayList::Cell;
const Cell *replay(const Cell *first, const Cell *last, const CanvasSurface &surface, ListState &state);

// Whether the primitives from `first` up to `last` or the first Resize draw at all: a line, or a
// shape whose box is not empty.
bool draws(const Cell *first, const Cell *last);
