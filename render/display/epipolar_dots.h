#pragma once

#include "render/display/display_frame.h"
#include "render/display/export_row.h"

#include <array>

// A point of an epipolar line in display units.
struct EpiPoint {
    double dx = 0.0;
    double dy = 0.0;
};

// One eye's 61 samples along one epipolar plane, sample -30 first, 3 degrees apart.
constexpr int epiSamplesPerSide = 30;
using EpiLine = std::array<EpiPoint, 2 * epiSamplesPerSide + 1>;

struct EpiColours {
    static constexpr QRgb leftEye = qRgb(0, 128, 0);
    static constexpr QRgb rightEye = qRgb(255, 0, 0);
    static constexpr QRgb trace = qRgb(192, 192, 192);
    static constexpr QRgb white = qRgb(255, 255, 255);
    static constexpr QRgb black = qRgb(0, 0, 0);
};

// The display list as the epipolar pass draws on it, in pixels. The pass names the line colour at
// every sample; the list itself leaves out a colour already in force.
class EpiCanvas {
  public:
    explicit EpiCanvas(DisplayList &list) : list_(list) {}
    void setPen(QRgb c) { list_.setPen(c); }
    void setBrush(QRgb c) { list_.setBrush(c); }
    void moveTo(PixelPos p) { list_.moveTo(p.x, p.y); }
    void lineTo(PixelPos p) { list_.lineTo(p.x, p.y); }
    // The 4 × 4 dot centred on a pixel, in 64 bits so that a saturated pixel stays far off-canvas.
    void square(PixelPos p)
    {
        const long long x = p.x, y = p.y;
        list_.rectangle(x - 2, y - 2, x + 2, y + 2);
    }

  private:
    DisplayList &list_;
};

struct EpiDotOptions {
    bool dots = false;   // DrDots
    bool traces = false; // DrDisp
};

// The point of the right eye's line that a left-eye sample is paired with: the nearest right-eye
// sample (the earlier one on a tie), moved to the foot of the perpendicular on the straight line
// through it and the sample before it (after it, for the first sample). Where those two samples
// coincide, the nearest sample itself.
EpiPoint matchOnRightLine(EpiPoint sample, const EpiLine &rightLine);

// The epipolar dots, the disparity trace and the ".epi" row of one left-eye sample (sample i of
// plane j), for a sample strictly inside the bitmap. With a trace the pen is left at the sample.
void drawEpipolarDot(EpiPoint sample, const EpiLine &rightLine, EpiDotOptions options,
                     const DisplayFrame &frame, EpiCanvas &canvas, ExportRows *epiLines, int i, int j);
