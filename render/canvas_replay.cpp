#include "render/canvas_replay.h"

#include "render/canvas_ellipse.h"
#include "render/canvas_line.h"

#include <algorithm>

namespace quelm::render {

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
void outlined(const CanvasSurface &s, const Box &b, std::uint32_t edge, bool filled, std::uint32_t inside)
{
    const long long x0 = std::max(b.left, s.left), x1 = std::min(b.right, s.right);
    const long long y0 = std::max(b.top, s.top), y1 = std::min(b.bottom, s.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const bool leftSide = b.left == x0, rightSide = b.right == x1;
    const long long inFirst = std::max(b.left + 1, s.left), inEnd = std::min(b.right - 1, s.right);
    for (long long y = y0; y < y1; ++y) {
        std::uint32_t *row = s.row(y);
        if (y == b.top || y == b.bottom - 1) {
            std::fill(row + x0, row + x1, edge);
            continue;
        }
        if (filled && inFirst < inEnd) std::fill(row + inFirst, row + inEnd, inside);
        if (leftSide) row[x0] = edge;
        if (rightSide) row[x1 - 1] = edge;
    }
}

enum class FromCell { No, Filled, Outlined, Outside };

// No list holds this cell: its tag is one of a short form of no kind.
constexpr Cell noCell = ~Cell{0};

// The one-cell squares that lie inside the surface, nearly all of a plane's dots and the eye
// view's squares of them, are drawn straight from their cells; the common sides have their rows
// written out. One that lies wholly beside the surface (a tile's, most of the time) is passed over
// from its cell as well: a square changes no pen, brush or position.
FromCell drawnFromCell(Cell w, const CanvasSurface &s, const ListState &state)
{
    int cx = 0, cy = 0, h = 0;
    const bool outline = DisplayList::shortSquare(w, PrimKind::Rectangle, cx, cy, h);
    if (!outline && !DisplayList::shortSquare(w, PrimKind::FillRect, cx, cy, h)) return FromCell::No;
    const long long x1 = cx - h, y1 = cy - h, x2 = cx + h, y2 = cy + h;
    if (h < 1) return FromCell::No;
    if (x2 <= s.left || x1 >= s.right || y2 <= s.top || y1 >= s.bottom) return FromCell::Outside;
    if (x1 < s.left || x2 > s.right || y1 < s.top || y2 > s.bottom) return FromCell::No;
    const std::uint32_t brush = CanvasSurface::opaque(state.brush);
    if (!outline) {
        for (long long y = y1; y < y2; ++y) std::fill(s.row(y) + x1, s.row(y) + x2, brush);
        return FromCell::Filled;
    }
    const std::uint32_t pen = CanvasSurface::opaque(state.pen);
    if (h == 2) {
        std::uint32_t *r0 = s.row(y1) + x1, *r1 = s.row(y1 + 1) + x1, *r2 = s.row(y1 + 2) + x1,
                      *r3 = s.row(y1 + 3) + x1;
        r0[0] = r0[1] = r0[2] = r0[3] = pen;
        r1[0] = pen, r1[1] = r1[2] = brush, r1[3] = pen;
        r2[0] = pen, r2[1] = r2[2] = brush, r2[3] = pen;
        r3[0] = r3[1] = r3[2] = r3[3] = pen;
        return FromCell::Outlined;
    }
    std::fill(s.row(y1) + x1, s.row(y1) + x2, pen);
    for (long long y = y1 + 1; y < y2 - 1; ++y) {
        std::uint32_t *row = s.row(y);
        row[x1] = pen;
        std::fill(row + x1 + 1, row + x2 - 1, brush);
        row[x2 - 1] = pen;
    }
    std::fill(s.row(y2 - 1) + x1, s.row(y2 - 1) + x2, pen);
    return FromCell::Outlined;
}

bool drawn(const Prim &p, const CanvasSurface &s, const ListState &st)
{
    const std::uint32_t pen = CanvasSurface::opaque(st.pen), brush = CanvasSurface::opaque(st.brush);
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
}

// The lines and moves in one cell, nearly all of the epipolar lines' points, are read straight
// from their cells.
bool drawnFromPoint(Cell w, const CanvasSurface &s, ListState &state)
{
    int x = 0, y = 0;
    if (DisplayList::shortPoint(w, PrimKind::LineTo, x, y))
        drawCanvasLine(s, state.x, state.y, x, y, CanvasSurface::opaque(state.pen));
    else if (!DisplayList::shortPoint(w, PrimKind::MoveTo, x, y))
        return false;
    state.x = x, state.y = y;
    return true;
}

} // namespace

const Cell *replay(const Cell *first, const Cell *last, const CanvasSurface &s, ListState &state)
{
    Prim p;
    // The last two squares filled from their cells, while nothing but such fills (and squares
    // beside the surface, which draw nothing) has been drawn since: all in the brush in force, so a
    // square that repeats one of them sets no pixel anew. The eye view draws each dot from above
    // and from the side in turn, and a plane seen edge-on puts thousands of dots on one square; a
    // tile holding one of the two views sees the other's squares beside it.
    Cell recent[2] = {noCell, noCell};
    for (const Cell *c = first; c != last;) {
        const Cell w = *c;
        if (w == recent[0] || w == recent[1]) {
            ++c;
            continue;
        }
        const FromCell from = drawnFromCell(w, s, state);
        if (from == FromCell::Outside) {
            ++c;
            continue;
        }
        if (from == FromCell::Filled) {
            recent[1] = recent[0], recent[0] = w;
            ++c;
            continue;
        }
        recent[0] = recent[1] = noCell;
        if (from == FromCell::Outlined || drawnFromPoint(w, s, state)) {
            ++c;
            continue;
        }
        const Cell *next = DisplayList::read(c, p);
        if (!drawn(p, s, state)) return c;
        apply(p, state);
        c = next;
    }
    return last;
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

} // namespace quelm::render
