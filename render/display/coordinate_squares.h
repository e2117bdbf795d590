#pragma once

#include "render/display/display_frame.h"

namespace quelm::render {

// Concentric gray squares every spacing degrees about the display centre. A spacing of 0 is a
// ConversionError, raised once the squares' colour is set and before any square is drawn.
void drawCoordinateSquares(int spacing, const DisplayFrame &frame, DisplayList &list);

} // namespace quelm::render
