#pragma once

#include "chain/controls.h"
#include "render/display/display_frame.h"

// Concentric gray squares every SquareDist degrees about the display centre, when asked for.
void drawCoordinateSquares(Controls &controls, const DisplayFrame &frame, DisplayList &list);
