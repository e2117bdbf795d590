/*
 * Replays a display list onto a QImage. rasterize() takes the primitives in order, carrying pen,
 * brush and current point from one to the next. Shapes become boxes with ordered corners, and
 * pixels are written through a CanvasSurface over the bitmap's scan lines. That surface is taken
 * when first needed and again after a Resize, which may have replaced the bitmap.
 */
#include "render/canvas.h"

#include "render/canvas_ellipse.h"
#include "render/canvas_line.h"
#include "render/canvas_surface.h"

#include <algorithm>

// The last Resize wins. A list without one gives QSize's default, which is invalid (-1 by -1)
// rather than empty.
QSize listSize(const DisplayList &list)
{
    QSize size;
    for (const Prim &p : list.prims())
        if (p.kind == PrimKind::Resize) size = QSize(p.x1, p.y1);
    return size;
}

namespace {

struct Box {
    long long left, top, right, bottom; // columns left … right − 1, rows top … bottom − 1
    bool empty() const { return right <= left || bottom <= top; }
};

// Corners may come in either order: (10, 4) and (2, 9) give columns 2 to 9 and rows 4 to 8. The
// wider type lets later steps add or subtract 1 at the int limits without overflow.
Box normalised(const Prim &p)
{
    return Box{std::min<long long>(p.x1, p.x2), std::min<long long>(p.y1, p.y2),
               std::max<long long>(p.x1, p.x2), std::max<long long>(p.y1, p.y2)};
}

// The one-pixel border of the box in `edge`, and its inside in `inside` unless that is null, in one
// pass over the visible rows: the benchmark draws tens of thousands of small squares.
void outlined(const CanvasSurface &s, const Box &b, QRgb edge, const QRgb *inside)
{
    const long long x0 = std::max(b.left, 0LL), x1 = std::min(b.right, s.width);
    const long long y0 = std::max(b.top, 0LL), y1 = std::min(b.bottom, s.height);
    if (x0 >= x1 || y0 >= y1) return;
    // A side is drawn only if clipping left its column in place. A box from -3 to 5 on a wide
    // bitmap has x0 = 0, so no left edge; its inside fills columns 0 to 3 and its right edge is
    // column 4.
    const bool leftSide = b.left == x0, rightSide = b.right == x1;
    const quint32 e = CanvasSurface::opaque(edge);
    const quint32 in = inside ? CanvasSurface::opaque(*inside) : 0;
    const long long inFirst = std::max(b.left + 1, 0LL), inEnd = std::min(b.right - 1, s.width);
    for (long long y = y0; y < y1; ++y) {
        quint32 *row = s.row(y);
        // The top and bottom rows are all edge, so a box one or two rows high has no inside.
        if (y == b.top || y == b.bottom - 1) {
            std::fill(row + x0, row + x1, e);
            continue;
        }
        if (inside && inFirst < inEnd) std::fill(row + inFirst, row + inEnd, in);
        if (leftSide) row[x0] = e;
        if (rightSide) row[x1 - 1] = e;
    }
}

// The bitmap as the list draws on it: 32-bit scan lines, whatever format it came in.
CanvasSurface prepare(QImage &bitmap)
{
    // Converting can reallocate the pixels, so it must come before the surface is taken.
    if (!bitmap.isNull() && bitmap.format() != QImage::Format_RGB32) bitmap.convertTo(QImage::Format_RGB32);
    return CanvasSurface::of(bitmap);
}

} // namespace

void rasterize(const DisplayList &list, QImage &bitmap)
{
    // A list that draws before setting anything gets a black pen, a white brush and the origin as
    // its current point.
    QRgb pen = qRgb(0, 0, 0);
    QRgb brush = qRgb(255, 255, 255);
    int posX = 0, posY = 0;
    CanvasSurface surface;
    bool ready = false; // the surface is taken at the first drawing, after any Resize
    auto target = [&]() -> const CanvasSurface & {
        if (!ready) {
            surface = prepare(bitmap);
            ready = true;
        }
        return surface;
    };

    for (const Prim &p : list.prims()) {
        switch (p.kind) {
        case PrimKind::Resize: {
            const QSize size(std::max(p.x1, 0), std::max(p.y1, 0));
            // A bitmap that already fits is kept with its old pixels. A new one starts
            // uninitialised, so the list has to paint all of it.
            if (bitmap.size() != size || bitmap.format() != QImage::Format_RGB32)
                bitmap = QImage(size, QImage::Format_RGB32);
            ready = false;
            break;
        }
        case PrimKind::SetPen:
            pen = p.color;
            break;
        case PrimKind::SetBrush:
            brush = p.color;
            break;
        case PrimKind::FillRect: {
            const Box b = normalised(p);
            if (!b.empty()) target().fill(b.left, b.top, b.right, b.bottom, brush);
            break;
        }
        case PrimKind::Rectangle: {
            const Box b = normalised(p);
            if (!b.empty()) outlined(target(), b, pen, &brush);
            break;
        }
        case PrimKind::FrameRect: {
            const Box b = normalised(p);
            // The frame takes the brush colour, not the pen's, and leaves the inside untouched.
            if (!b.empty()) outlined(target(), b, brush, nullptr);
            break;
        }
        case PrimKind::Ellipse: {
            const Box b = normalised(p);
            if (!b.empty()) drawCanvasEllipse(target(), b.left, b.top, b.right, b.bottom, pen, brush);
            break;
        }
        case PrimKind::MoveTo:
            posX = p.x1;
            posY = p.y1;
            break;
        case PrimKind::LineTo:
            drawCanvasLine(target(), posX, posY, p.x1, p.y1, pen);
            // The end becomes the current point, so successive LineTo primitives form a connected
            // path.
            posX = p.x1;
            posY = p.y1;
            break;
        }
    }
}
