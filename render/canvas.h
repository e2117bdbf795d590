#pragma once

// The canvas that plays a display list back: as a bitmap (canvas_raster.h) or as vectors
// (canvas_vector.h).
#include "render/canvas_raster.h"
#include "render/canvas_vector.h"

namespace quelm::render {

} // namespace quelm::render
