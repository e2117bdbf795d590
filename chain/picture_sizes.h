#pragma once

#include "render/bitmap.h"

namespace quelm::chain {

// The sizes of the two pictures' windows, outer rectangles with the frame: the smallest each takes,
// the eye view's first size (the display's is the form's start of its settings keys), and the
// largest any window may have.
inline constexpr render::Size displayMinimumOuterSize{400, 250};
inline constexpr render::Size eyesMinimumOuterSize{300, 150};
inline constexpr render::Size eyesStartSize{300, 160};
inline constexpr int largestWindowExtent = (1 << 24) - 1;

// Their captions, which an SVG file of the picture takes as its title.
inline constexpr const char *displayTitle = "The Geometry is Out There";
inline constexpr const char *eyesTitle = "Eye Spy";

} // namespace quelm::chain
