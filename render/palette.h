#pragma once

#include "render/bitmap.h"

namespace quelm::render {

// Every colour the two pictures use. Each eye has one colour in both windows.
namespace palette {
constexpr Rgb leftEye = rgb(0, 128, 0);
constexpr Rgb rightEye = rgb(255, 0, 0);
// The epipolar disparity traces, and the epipolar planes of the eye view.
constexpr Rgb silver = rgb(192, 192, 192);
// The target plane's disparity traces.
constexpr Rgb yellow = rgb(255, 255, 0);
// The coordinate squares.
constexpr Rgb gray = rgb(128, 128, 128);
constexpr Rgb black = rgb(0, 0, 0);
constexpr Rgb white = rgb(255, 255, 255);
} // namespace palette

} // namespace quelm::render
