#include "render/display/coordinate_squares.h"

#include "format/conversion_error.h"
#include "format/number_parse.h"
#include "model/floor_int.h"

void drawCoordinateSquares(Controls &controls, const DisplayFrame &frame, DisplayList &list)
{
    if (!controls.ticked(Ctl::DrSquares)) return;
    list.setBrush(qRgb(128, 128, 128));
    const int spacing = parseInt(controls.text(Ctl::SquareDist));
    if (spacing == 0) throw ConversionError(QStringLiteral("Division by zero: the square spacing is 0"));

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
