#pragma once

#include <QRgb>

namespace quelm::render {

// Every colour the two pictures use. Each eye has one colour in both windows.
namespace palette {
constexpr QRgb leftEye = qRgb(0, 128, 0);
constexpr QRgb rightEye = qRgb(255, 0, 0);
// The epipolar disparity traces, and the epipolar planes of the eye view.
constexpr QRgb silver = qRgb(192, 192, 192);
// The target plane's disparity traces.
constexpr QRgb yellow = qRgb(255, 255, 0);
// The coordinate squares.
constexpr QRgb gray = qRgb(128, 128, 128);
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
} // namespace palette

} // namespace quelm::render
