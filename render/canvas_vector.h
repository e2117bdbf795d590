#pragma once

#include "render/display_list.h"

class QPainter;

namespace quelm::render {

// Paints a display list as vectors (for SVG), one unit per pixel, with the same geometry as the
// bitmap that rasterize() makes of it.
void paintVector(const DisplayList &list, QPainter &painter);

} // namespace quelm::render
