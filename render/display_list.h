#pragma once

#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

// The primitives of one repaint, in drawing order: a solid one-pixel pen, a brush, rectangles
// whose right and bottom edges are exclusive, and move-to / line-to that leave the target pixel
// undrawn. The same list is rasterised into the window's bitmap, painted into an SVG, and
// measured by the benchmark.
enum class PrimKind : std::uint8_t {
    Resize,    // the bitmap takes this size (x1 × y1) and the rest of the list draws on it
    SetPen,    // pen colour
    SetBrush,  // brush colour
    FillRect,  // inside filled with the brush, no outline
    Rectangle, // outline with the pen, inside filled with the brush
    FrameRect, // one-pixel border in the brush colour
    Ellipse,   // outline with the pen, inside with the brush, fitted to the box
    MoveTo,    // current position
    LineTo,    // line from the current position, target pixel not drawn; position moves there
};

struct Prim {
    PrimKind kind;
    QRgb color;
    int x1, y1, x2, y2;
};

class DisplayList {
  public:
    void clear()
    {
        prims_.clear();
        penKnown_ = brushKnown_ = false;
    }

    void resize(int width, int height) { add(PrimKind::Resize, 0, width, height, 0, 0); }
    // A colour that is already in force is not recorded again: the drawing code sets its colours
    // for every dot, and a plane of millions of dots would otherwise carry them all.
    void setPen(QRgb c)
    {
        if (penKnown_ && pen_ == c) return;
        penKnown_ = true;
        pen_ = c;
        add(PrimKind::SetPen, c, 0, 0, 0, 0);
    }
    void setBrush(QRgb c)
    {
        if (brushKnown_ && brush_ == c) return;
        brushKnown_ = true;
        brush_ = c;
        add(PrimKind::SetBrush, c, 0, 0, 0, 0);
    }
    // Corners may come in either order; they are normalised when drawn. Coordinates beyond the
    // 32-bit range saturate.
    void fillRect(long long x1, long long y1, long long x2, long long y2)
    {
        add(PrimKind::FillRect, 0, x1, y1, x2, y2);
    }
    void rectangle(long long x1, long long y1, long long x2, long long y2)
    {
        add(PrimKind::Rectangle, 0, x1, y1, x2, y2);
    }
    void frameRect(long long x1, long long y1, long long x2, long long y2)
    {
        add(PrimKind::FrameRect, 0, x1, y1, x2, y2);
    }
    void ellipse(long long x1, long long y1, long long x2, long long y2)
    {
        add(PrimKind::Ellipse, 0, x1, y1, x2, y2);
    }
    void moveTo(long long x, long long y) { add(PrimKind::MoveTo, 0, x, y, 0, 0); }
    void lineTo(long long x, long long y) { add(PrimKind::LineTo, 0, x, y, 0, 0); }

    const std::vector<Prim> &prims() const { return prims_; }
    bool empty() const { return prims_.empty(); }

  private:
    static int sat(long long v)
    {
        return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
    }
    void add(PrimKind k, QRgb c, long long x1, long long y1, long long x2, long long y2)
    {
        prims_.push_back(Prim{k, c, sat(x1), sat(y1), sat(x2), sat(y2)});
    }
    std::vector<Prim> prims_;
    QRgb pen_ = 0;
    QRgb brush_ = 0;
    bool penKnown_ = false;
    bool brushKnown_ = false;
};
