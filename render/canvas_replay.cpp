#include "render/canvas_replay.h"

#include "render/canvas_ellipse.h"
#include "render/canvas_line.h"

#include <algorithm>

namespace {

struct Box {
    long long left, top, right, bottom; // columns left … right − 1, rows top … bottom − 1
    bool empty() const { return right <= left || bottom <= top; }
};

Box normalised(const Prim &p)
{
    return Box{std::min<long long>(p.x1, p.x2), std::min<long long>(p.y1, p.y2),
               std::max<long long>(p.x1, p.x2), std::max<long long>(p.y1, p.y2)};
}

// The one-pixel border of the box in `edge`, and its inside in `inside` if `filled`, in one pass
// over the visible rows: each row is at most three straight runs.
void outlined(const CanvasSurface &s, const Box &b, quint32 edge, bool filled, quint32 inside)
{
    const long long x0 = std::max(b.left, s.left), x1 = std::min(b.right, s.right);
    const long long y0 = std::max(b.top, s.top), y1 = std::min(b.bottom, s.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const bool leftSide = b.left == x0, rightSide = b.right == x1;
    const long long inFirst = std::max(b.left + 1, s.left), inEnd = std::min(b.right - 1, s.right);
    for (long long y = y0; y < y1; ++y) {
        quint32 *row = s.row(y);
        if (y == b.top || y == b.bottom - 1) {
            std::fill(row + x0, row + x1, edge);
            continue;
        }
        if (filled && inFirst < inEnd) std::fill(row + inFirst, row + inEnd, inside);
        if (leftSide) row[x0] = edge;
        if (rightSide) row[x1 - 1] = edge;
    }
}

} // namespace

const Cell *replay(const Cell *first, const Cell *last, const CanvasSurface &s, ListState &state)
{
    return forEach(first, last, state, [&s](const Prim &p, const ListState &st) {
        const quint32 pen = CanvasSurface::opaque(st.pen), brush = CanvasSurface::opaque(st.brush);
        switch (p.kind) {
        case PrimKind::Resize:
            return false;
        case PrimKind::SetPen:
        case PrimKind::SetBrush:
        case PrimKind::MoveTo:
            break;
        case PrimKind::FillRect: {
            const Box b = normalised(p);
            s.fill(b.left, b.top, b.right, b.bottom, brush);
            break;
        }
        case PrimKind::Rectangle:
            // A plane's dots come as millions of small outlined squares, each drawn here in full
            // when it lies inside the surface.
            if (p.x1 >= s.left && p.x2 <= s.right && p.y1 >= s.top && p.y2 <= s.bottom && p.x2 - p.x1 >= 2 &&
                p.y2 - p.y1 >= 2) {
                quint32 *row = s.row(p.y1);
                std::fill(row + p.x1, row + p.x2, pen);
                for (int y = p.y1 + 1; y < p.y2 - 1; ++y) {
                    row = s.row(y);
                    row[p.x1] = pen;
                    std::fill(row + p.x1 + 1, row + p.x2 - 1, brush);
                    row[p.x2 - 1] = pen;
                }
                row = s.row(p.y2 - 1);
                std::fill(row + p.x1, row + p.x2, pen);
                break;
            }
            outlined(s, normalised(p), pen, true, brush);
            break;
        case PrimKind::FrameRect:
            outlined(s, normalised(p), brush, false, 0);
            break;
        case PrimKind::Ellipse: {
            const Box b = normalised(p);
            drawCanvasEllipse(s, b.left, b.top, b.right, b.bottom, pen, brush);
            break;
        }
        case PrimKind::LineTo:
            drawCanvasLine(s, st.x, st.y, p.x1, p.y1, pen);
            break;
        }
        return true;
    });
}

bool draws(const Cell *first, const Cell *last)
{
    bool drawing = false;
    ListState state;
    forEach(first, last, state, [&drawing](const Prim &p, const ListState &) {
        switch (p.kind) {
        case PrimKind::Resize:
            return false;
        case PrimKind::FillRect:
        case PrimKind::Rectangle:
        case PrimKind::FrameRect:
        case PrimKind::Ellipse:
            drawing = !normalised(p).empty();
            return !drawing;
        case PrimKind::LineTo:
            drawing = true;
            return false;
        case PrimKind::SetPen:
        case PrimKind::SetBrush:
        case PrimKind::MoveTo:
            break;
        }
        return true;
    });
    return drawing;
}
