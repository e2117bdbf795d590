#pragma once

#include "render/display_list.h"

#include <QImage>

class QPainter;

// Replays a display list onto a bitmap (QImage::Format_RGB32) with the classic canvas rules,
// pixel for pixel. A Resize primitive gives the bitmap its size; a list without one draws on the
// bitmap as it stands, so a repaint that failed before its frame set-up leaves the old picture.
// The canvas starts each replay with a black pen, a white brush and the position (0, 0).
void rasterize(const DisplayList &list, QImage &bitmap);

// Paints the same primitives as vectors (for SVG), one unit per pixel, with the same geometry.
void paintVector(const DisplayList &list, QPainter &painter);

// The size the list gives its bitmap (its last Resize), or an invalid size if none.
QSize listSize(const DisplayList &list);
