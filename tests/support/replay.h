#pragma once

#include "render/display_list.h"

#include <QPoint>
#include <vector>

// A list as the canvas plays it: each primitive that draws or moves, with the colours in force and
// the position it starts from (where a line begins). Colours and sizes are not listed themselves.
struct Drawn {
    PrimKind kind;
    QRgb pen;
    QRgb brush;
    QPoint from;
    int x1, y1, x2, y2;
    QPoint centre() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
};

inline std::vector<Drawn> replayed(const DisplayList &list)
{
    std::vector<Drawn> out;
    forEach(list, [&out](const Prim &p, const ListState &s) {
        if (p.kind != PrimKind::SetPen && p.kind != PrimKind::SetBrush && p.kind != PrimKind::Resize)
            out.push_back({p.kind, s.pen, s.brush, QPoint(s.x, s.y), p.x1, p.y1, p.x2, p.y2});
    });
    return out;
}
