#include "render/display/coordinate_squares.h"

void drawCoordinateSquares(Controls &, const DisplayFrame &, DisplayList &) {}
