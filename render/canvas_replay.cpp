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

const Prim *replay(const Prim *p, const Prim *last, const CanvasSurface &s, CanvasState &st)
{
    for (; p != last; ++p) {
        switch (p->kind) {
        case PrimKind::Resize:
            return p;
        case PrimKind::SetPen:
            st.pen = CanvasSurface::opaque(p->color);
            break;
        case PrimKind::SetBrush:
            st.brush = CanvasSurface::opaque(p->color);
            break;
        case PrimKind::FillRect: {
            const Box b = normalised(*p);
            s.fill(b.left, b.top, b.right, b.bottom, st.brush);
            break;
        }
        case PrimKind::Rectangle:
            outlined(s, normalised(*p), st.pen, true, st.brush);
            break;
        case PrimKind::FrameRect:
            outlined(s, normalised(*p), st.brush, false, 0);
            break;
        case PrimKind::Ellipse: {
            const Box b = normalised(*p);
            drawCanvasEllipse(s, b.left, b.top, b.right, b.bottom, st.pen, st.brush);
            break;
        }
        case PrimKind::MoveTo:
            st.posX = p->x1;
            st.posY = p->y1;
            break;
        case PrimKind::LineTo:
            drawCanvasLine(s, st.posX, st.posY, p->x1, p->y1, st.pen);
            st.posX = p->x1;
            st.posY = p->y1;
            break;
        }
    }
    return last;
}

bool draws(const Prim *p, const Prim *last)
{
    for (; p != last; ++p) {
        switch (p->kind) {
        case PrimKind::Resize:
            return false;
        case PrimKind::FillRect:
        case PrimKind::Rectangle:
        case PrimKind::FrameRect:
        case PrimKind::Ellipse:
            if (!normalised(*p).empty()) return true;
            break;
        case PrimKind::LineTo:
            return true;
        case PrimKind::SetPen:
        case PrimKind::SetBrush:
        case PrimKind::MoveTo:
            break;
        }
    }
    return false;
}
