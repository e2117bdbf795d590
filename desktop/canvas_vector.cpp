#include "desktop/canvas_vector.h"

#include "render/canvas_raster.h"

#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace quelm::desktop {

using namespace quelm::render;

// The same primitives as vectors, one unit per pixel. Strokes run through pixel centres with a
// cosmetic one-pixel pen, so a stroked edge covers exactly the pixel row or column that the bitmap
// shows; shapes one pixel thin, which a stroke cannot outline, are filled instead.
//
// Rectangles and lines are cut to the picture plus a margin first: an SVG keeps six significant
// digits, and an edge given as a far corner plus a width would land pixels away from its place.

namespace {

QColor colorOf(QRgb c)
{
    return QColor(qRed(c), qGreen(c), qBlue(c));
}

QPen cosmeticPen(QRgb c)
{
    QPen pen(colorOf(c), 0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    pen.setCosmetic(true);
    return pen;
}

// The region that can show, widened by a margin so that cut edges stay out of sight.
struct Bounds {
    static constexpr long long margin = 2;
    long long left, top, right, bottom;
    static Bounds around(QRect r)
    {
        return Bounds{r.left() - margin, r.top() - margin, r.left() + r.width() + margin,
                      r.top() + r.height() + margin};
    }
};

struct Area {
    qreal left, top, width, height; // the pixel area covered, right and bottom edges exclusive
    bool empty() const { return width <= 0 || height <= 0; }
    QRectF pixels() const { return QRectF(left, top, width, height); }
    // The rectangle through the centres of the border pixels.
    QRectF centres() const { return QRectF(left + 0.5, top + 0.5, width - 1, height - 1); }
    bool thin() const { return width == 1 || height == 1; }
};

// An edge beyond the margin moves onto it: the pixels that show keep their part, border or inside.
Area areaOf(long long x1, long long y1, long long x2, long long y2, const Bounds &bounds)
{
    const long long l = std::max(std::min(x1, x2), bounds.left), r = std::min(std::max(x1, x2), bounds.right);
    const long long t = std::max(std::min(y1, y2), bounds.top), b = std::min(std::max(y1, y2), bounds.bottom);
    return Area{qreal(l), qreal(t), qreal(r - l), qreal(b - t)};
}

Area areaOf(const Prim &p, const Bounds &bounds)
{
    return areaOf(p.x1, p.y1, p.x2, p.y2, bounds);
}

void outline(QPainter &painter, const Area &a, QRgb color, const QBrush &inside)
{
    if (a.thin()) {
        painter.fillRect(a.pixels(), colorOf(color));
        return;
    }
    painter.setPen(cosmeticPen(color));
    painter.setBrush(inside);
    painter.drawRect(a.centres());
}

// The part of the segment a → b inside the bounds, if any.
bool cut(QPointF &a, QPointF &b, const Bounds &bounds)
{
    const qreal dx = b.x() - a.x(), dy = b.y() - a.y();
    qreal t0 = 0, t1 = 1;
    auto edge = [&](qreal p, qreal q) {
        if (p == 0) return q >= 0;
        const qreal r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, a.x() - qreal(bounds.left)) || !edge(dx, qreal(bounds.right) - a.x()) ||
        !edge(-dy, a.y() - qreal(bounds.top)) || !edge(dy, qreal(bounds.bottom) - a.y()))
        return false;
    const QPointF start = a;
    a = start + t0 * QPointF(dx, dy);
    b = start + t1 * QPointF(dx, dy);
    return true;
}

// From the start pixel's centre to the point of the exact line at the last pixel drawn, with square
// caps: a horizontal or vertical line covers exactly the pixels from the start up to, and not
// including, the target.
void line(QPainter &painter, int x0, int y0, int x1, int y1, QRgb color, const Bounds &bounds)
{
    const long long dx = static_cast<long long>(x1) - x0, dy = static_cast<long long>(y1) - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    if (n == 0) return;
    if (n == 1) {
        const Area a = areaOf(x0, y0, x0 + 1LL, y0 + 1LL, bounds);
        if (!a.empty()) painter.fillRect(a.pixels(), colorOf(color));
        return;
    }
    const qreal f = qreal(n - 1) / qreal(n);
    QPointF a(x0 + 0.5, y0 + 0.5), b(x0 + 0.5 + f * qreal(dx), y0 + 0.5 + f * qreal(dy));
    if (!cut(a, b, bounds)) return;
    painter.setPen(cosmeticPen(color));
    painter.drawLine(a, b);
}

} // namespace

void paintVector(const DisplayList &list, QPainter &painter)
{
    const std::optional<Size> size = listSize(list);
    const bool sized = size && size->width >= 0 && size->height >= 0;
    const Bounds bounds = Bounds::around(sized ? QRect(0, 0, size->width, size->height) : painter.window());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    forEach(list, [&](const Prim &p, const ListState &st) {
        switch (p.kind) {
        case PrimKind::Resize: // the caller sizes the picture from listSize
        case PrimKind::SetPen:
        case PrimKind::SetBrush:
        case PrimKind::MoveTo:
            break;
        case PrimKind::FillRect: {
            const Area a = areaOf(p, bounds);
            if (!a.empty()) painter.fillRect(a.pixels(), colorOf(st.brush));
            break;
        }
        case PrimKind::Rectangle: {
            const Area a = areaOf(p, bounds);
            if (!a.empty()) outline(painter, a, st.pen, colorOf(st.brush));
            break;
        }
        case PrimKind::FrameRect: {
            const Area a = areaOf(p, bounds);
            if (!a.empty()) outline(painter, a, st.brush, Qt::NoBrush);
            break;
        }
        case PrimKind::Ellipse: {
            // Curves are not cut: the program's circles are small and lie in the picture.
            const Area a = areaOf(p, Bounds{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
            if (a.empty()) break;
            if (a.thin()) {
                painter.fillRect(a.pixels(), colorOf(st.pen));
                break;
            }
            painter.setPen(cosmeticPen(st.pen));
            painter.setBrush(colorOf(st.brush));
            painter.drawEllipse(a.centres());
            break;
        }
        case PrimKind::LineTo:
            line(painter, st.x, st.y, p.x1, p.y1, st.pen, bounds);
            break;
        }
    });
    painter.restore();
}

} // namespace quelm::desktop
