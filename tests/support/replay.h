#pragma once

#include "render/display_list.h"

#include <QPoint>
#include <vector>

// A list as the canvas plays it: each primitive that draws or moves, with the colours in force and
// the position it starts from (where a line begins). Colours and sizes are not listed themselves.
struct Drawn {
    quelm::render::PrimKind kind;
    quelm::render::Rgb pen;
    quelm::render::Rgb brush;
    QPoint from;
    int x1, y1, x2, y2;
    QPoint centre() const { return {(x1 + x2) / 2, (y1 + y2) / 2}; }
};

inline std::vector<Drawn> replayed(const quelm::render::DisplayList &list)
{
    std::vector<Drawn> out;
    quelm::render::forEach(list, [&out](const quelm::render::Prim &p, const quelm::render::ListState &s) {
        if (p.kind != quelm::render::PrimKind::SetPen && p.kind != quelm::render::PrimKind::SetBrush &&
            p.kind != quelm::render::PrimKind::Resize)
            out.push_back({p.kind, s.pen, s.brush, QPoint(s.x, s.y), p.x1, p.y1, p.x2, p.y2});
    });
    return out;
}
