#include "render/display/coordinate_squares.h"

#include "format/conversion_error.h"
#include "model/floor_int.h"
#include "render/palette.h"

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

void drawCoordinateSquares(int spacing, const DisplayFrame &frame, DisplayList &list)
{
    list.setBrush(palette::gray);
    if (spacing == 0) throw ConversionError("Division by zero: the square spacing is 0");

    const double perUnit = 90.0 / spacing; // squares per right angle
    // At most 90 for a spacing of 1 degree, so the loop stays short.
    const int n = roundHalfEvenToInt(perUnit);
    const double cx = frame.centerX;
    const double cy = frame.centerY;
    const double ppu = frame.pixelsPerUnit;
    for (int t = 1; t <= n; ++t) {
        const double e = t / perUnit; // half-side in display units
        list.frameRect(floorToInt(cx - e * ppu), floorToInt(cy - e * ppu), floorToInt(e * ppu + cx),
                       floorToInt(e * ppu + cy));
    }
}

} // namespace quelm::render
