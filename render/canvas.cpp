#include "render/canvas.h"

#include <QPainter>

QSize listSize(const DisplayList &list)
{
    QSize size;
    for (const Prim &p : list.prims())
        if (p.kind == PrimKind::Resize) size = QSize(p.x1, p.y1);
    return size;
}

void rasterize(const DisplayList &list, QImage &bitmap)
{
    const QSize size = listSize(list);
    if (size.isValid() && bitmap.size() != size) bitmap = QImage(size, QImage::Format_RGB32);
}

void paintVector(const DisplayList &, QPainter &) {}
