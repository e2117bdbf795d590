#pragma once

#include "render/display_list.h"

class QPainter;

namespace quelm::desktop {

// Paints a display list as vectors (for SVG), one unit per pixel, with the same geometry as the
// bitmap that render::rasterize() makes of it.
void paintVector(const render::DisplayList &list, QPainter &painter);

} // namespace quelm::desktop
