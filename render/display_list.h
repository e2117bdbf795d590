#pragma once

#include "render/bitmap.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace quelm::render {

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

// One primitive as the canvases read it. Fields a kind does not use are 0.
struct Prim {
    PrimKind kind;
    Rgb color;
    int x1, y1, x2, y2;
};

// What is in force as a list is played: the pen and brush colours and the current position. Every
// playing starts with a black pen, a white brush and the position (0, 0).
struct ListState {
    Rgb pen = rgb(0, 0, 0);
    Rgb brush = rgb(255, 255, 255);
    int x = 0;
    int y = 0;
};

// What one run of a list's primitives (see DisplayList::marks) draws on and leaves in force, kept
// while the run is recorded, so that a canvas sharing the list out in tiles need not read it
// through first. The drawing lies in two boxes, one of the run's even primitives and one of its
// odd ones, since the program often draws in two places in turn (the eye view's plane from above
// and from the side); where neither box is small, the canvas reads the run through.
struct ListRun {
    // Columns left … right and rows top … bottom, both ends included; an empty box is turned inside
    // out, so that joining a box to it gives that box.
    struct Box {
        int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
        bool empty() const { return right < left; }
    };
    Box boxes[2];
    int resizes = 0;
    bool setsPen = false, setsBrush = false, setsPosition = false;
    // Draws a line from the position in force before the run, which the list did not know when it
    // recorded it (a part recorded apart), to (toX, toY).
    bool fromStart = false;
    int toX = 0, toY = 0;
    ListState end; // what the run leaves set, where the flags say so

    // Into box `which`, 0 or 1.
    void cover(long long x1, long long y1, long long x2, long long y2, std::size_t which)
    {
        auto bound = [](long long v) {
            return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        };
        cover(Box{bound(std::min(x1, x2)), bound(std::min(y1, y2)), bound(std::max(x1, x2)),
                  bound(std::max(y1, y2))},
              which);
    }
    // A box in order, left ≤ right and top ≤ bottom.
    void cover(const Box &b, std::size_t which)
    {
        Box &into = boxes[which & 1];
        into = Box{std::min(into.left, b.left), std::min(into.top, b.top), std::max(into.right, b.right),
                   std::max(into.bottom, b.bottom)};
    }
    // The run `later`, which follows this one, taken into it.
    void take(const ListRun &later)
    {
        for (std::size_t k = 0; k < 2; ++k)
            if (!later.boxes[k].empty()) cover(later.boxes[k], k);
        resizes += later.resizes;
        if (later.fromStart) {
            if (setsPosition)
                cover(end.x, end.y, later.toX, later.toY, 0);
            else
                fromStart = true, toX = later.toX, toY = later.toY;
        }
        if (later.setsPen) setsPen = true, end.pen = later.end.pen;
        if (later.setsBrush) setsBrush = true, end.brush = later.end.brush;
        if (later.setsPosition) setsPosition = true, end.x = later.end.x, end.y = later.end.y;
    }
};

// The list is held in 8-byte cells, so that its memory follows the picture rather than the
// primitives: a plane of millions of dots writes millions of primitives, nearly all of them small
// squares and line ends near the bitmap. Those take one cell each (the kind, the half side and a
// centre or point of 24 bits a coordinate); a colour takes one cell; anything else a head cell and
// one or two cells of two 32-bit coordinates. Reading a list back gives exactly the primitives
// that were added, in their order.
class DisplayList {
  public:
    using Cell = std::uint64_t;

    void clear()
    {
        cells_.clear();
        marks_.clear();
        runs_.clear();
        count_ = 0;
        sinceMark_ = 0;
        decoded_.clear();
        penKnown_ = brushKnown_ = positionKnown_ = false;
        firstPen_ = firstBrush_ = none;
    }
    // The cells the list holds room for without taking more memory.
    std::size_t capacity() const { return cells_.capacity(); }
    // Room for `cells` more cells, where a stage knows how many it is about to write.
    void reserve(std::size_t cells) { cells_.reserve(cells_.size() + cells); }

    void resize(int width, int height)
    {
        head(PrimKind::Resize, 0);
        pair(width, height);
        ++runs_.back().resizes;
    }
    // A colour that is already in force is not recorded again: the drawing code sets its colours
    // for every dot, and a plane of millions of dots would otherwise carry them all.
    void setPen(Rgb c)
    {
        if (penKnown_ && pen_ == c) return;
        if (!penKnown_) firstPen_ = cells_.size();
        penKnown_ = true;
        pen_ = c;
        head(PrimKind::SetPen, c);
        runs_.back().setsPen = true;
        runs_.back().end.pen = c;
    }
    void setBrush(Rgb c)
    {
        if (brushKnown_ && brush_ == c) return;
        if (!brushKnown_) firstBrush_ = cells_.size();
        brushKnown_ = true;
        brush_ = c;
        head(PrimKind::SetBrush, c);
        runs_.back().setsBrush = true;
        runs_.back().end.brush = c;
    }

    // The primitives of `part`, a list recorded apart from this one (on another thread, say), added
    // at the end: the list is then the one that adding them here would have made. A part starts
    // without colours in force, so it records its first pen and its first brush whatever they are;
    // where this list already has that colour in force, the cell is left out.
    void append(const DisplayList &part);
    // Corners may come in either order; they are normalised when drawn. Coordinates beyond the
    // 32-bit range saturate.
    void fillRect(long long x1, long long y1, long long x2, long long y2)
    {
        box(PrimKind::FillRect, x1, y1, x2, y2);
    }
    void rectangle(long long x1, long long y1, long long x2, long long y2)
    {
        box(PrimKind::Rectangle, x1, y1, x2, y2);
    }
    void frameRect(long long x1, long long y1, long long x2, long long y2)
    {
        box(PrimKind::FrameRect, x1, y1, x2, y2);
    }
    void ellipse(long long x1, long long y1, long long x2, long long y2)
    {
        box(PrimKind::Ellipse, x1, y1, x2, y2);
    }
    // Squares of `kind` (FillRect, Rectangle, FrameRect or Ellipse) with half side h, 0 … 255,
    // centred at centres[0 … n − 1] (points with int members x and y) in that order: the list that
    // adding each one's box would make, written a run at a time.
    template <class Point> void squares(PrimKind kind, int h, const Point *centres, std::size_t n)
    {
        auto fits = [&](std::size_t k) {
            const long long x = centres[k].x, y = centres[k].y;
            return x - h >= shortMin && x + h <= shortMax && y - h >= shortMin && y + h <= shortMax;
        };
        const Cell head = static_cast<Cell>(kind) | shortForm | static_cast<Cell>(h) << 8;
        while (n > 0) {
            std::size_t wrote = oneCellEach(n, fits, [&](std::size_t k, ListRun::Box &b) {
                const int x = static_cast<int>(centres[k].x), y = static_cast<int>(centres[k].y);
                b.left = std::min(b.left, x - h), b.top = std::min(b.top, y - h);
                b.right = std::max(b.right, x + h), b.bottom = std::max(b.bottom, y + h);
                return head | (static_cast<Cell>(x) & 0xffffff) << 16 |
                       (static_cast<Cell>(y) & 0xffffff) << 40;
            });
            if (wrote == 0) { // one far out, as a box of its own
                box(kind, centres->x - h, centres->y - h, centres->x + static_cast<long long>(h),
                    centres->y + static_cast<long long>(h));
                wrote = 1;
            }
            centres += wrote, n -= wrote;
        }
    }
    void moveTo(long long x, long long y) { point(PrimKind::MoveTo, x, y); }
    void lineTo(long long x, long long y) { point(PrimKind::LineTo, x, y); }
    // Lines on from the current position to points[0 … n − 1] (points with int members x and y) in
    // turn, as a polyline: the list that lineTo() to each would make, written a run at a time.
    template <class Point> void lines(const Point *points, std::size_t n)
    {
        auto fits = [&](std::size_t k) { return fitsShort(points[k].x) && fitsShort(points[k].y); };
        while (n > 0) {
            int x = x_, y = y_;
            // The first line from a position not known here, and any far out, as lineTo() has them.
            const std::size_t wrote =
                !positionKnown_ ? 0 : oneCellEach(n, fits, [&](std::size_t k, ListRun::Box &b) {
                    const int px = static_cast<int>(points[k].x), py = static_cast<int>(points[k].y);
                    b.left = std::min(b.left, std::min(x, px)), b.top = std::min(b.top, std::min(y, py));
                    b.right = std::max(b.right, std::max(x, px)),
                    b.bottom = std::max(b.bottom, std::max(y, py));
                    x = px, y = py;
                    return static_cast<Cell>(PrimKind::LineTo) | shortForm |
                           (static_cast<Cell>(px) & 0xffffff) << 16 |
                           (static_cast<Cell>(py) & 0xffffff) << 40;
                });
            if (wrote == 0) {
                lineTo(points->x, points->y);
                ++points, --n;
                continue;
            }
            x_ = x, y_ = y;
            ListRun &run = runs_.back();
            run.setsPosition = true;
            run.end.x = x, run.end.y = y;
            points += wrote, n -= wrote;
        }
    }

    // The number of primitives.
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The cells, for reading with `read`.
    const Cell *begin() const { return cells_.data(); }
    const Cell *end() const { return cells_.data() + cells_.size(); }
    // The primitive that starts at `c` into `p`; returns where the next one starts.
    static const Cell *read(const Cell *c, Prim &p)
    {
        const Cell w = *c;
        const unsigned tag = static_cast<unsigned>(w & 0xff);
        p.kind = static_cast<PrimKind>(tag & kindBits);
        p.color = 0;
        if (tag & shortForm) {
            const int a = int24(w >> 16), b = int24(w >> 40);
            if (isBox(p.kind)) {
                const int h = static_cast<int>((w >> 8) & 0xff);
                p.x1 = a - h, p.y1 = b - h, p.x2 = a + h, p.y2 = b + h;
            } else {
                p.x1 = a, p.y1 = b, p.x2 = p.y2 = 0;
            }
            return c + 1;
        }
        p.x1 = p.y1 = p.x2 = p.y2 = 0;
        switch (p.kind) {
        case PrimKind::SetPen:
        case PrimKind::SetBrush:
            p.color = static_cast<Rgb>(w >> 32);
            return c + 1;
        case PrimKind::Resize:
        case PrimKind::MoveTo:
        case PrimKind::LineTo:
            p.x1 = low(c[1]), p.y1 = high(c[1]);
            return c + 2;
        default:
            p.x1 = low(c[1]), p.y1 = high(c[1]), p.x2 = low(c[2]), p.y2 = high(c[2]);
            return c + 3;
        }
    }
    // Whether the cell is a square of `kind` in one cell, and if so its centre and half side.
    static bool shortSquare(Cell w, PrimKind kind, int &cx, int &cy, int &h)
    {
        if ((w & 0xff) != (static_cast<unsigned>(kind) | shortForm)) return false;
        cx = int24(w >> 16), cy = int24(w >> 40), h = static_cast<int>((w >> 8) & 0xff);
        return true;
    }
    // Whether the cell is a move or a line of `kind` in one cell, and if so its point.
    static bool shortPoint(Cell w, PrimKind kind, int &x, int &y)
    {
        if ((w & 0xff) != (static_cast<unsigned>(kind) | shortForm)) return false;
        x = int24(w >> 16), y = int24(w >> 40);
        return true;
    }
    // Where runs of at most markEvery primitives start, the first at the list's start: the canvas
    // cuts the list into runs there. A list written in one piece has a mark every markEvery.
    static constexpr std::size_t markEvery = 64;
    const std::vector<std::size_t> &marks() const { return marks_; }
    // What each run draws on and leaves in force, one for each mark.
    const std::vector<ListRun> &runs() const { return runs_; }

    // The primitives read back into one array, for inspecting a list; the canvases walk the cells.
    const std::vector<Prim> &prims() const;

  private:
    static constexpr unsigned kindBits = 0x0f, shortForm = 0x10;
    static constexpr long long shortMax = (1 << 23) - 1, shortMin = -(1 << 23);
    static bool isBox(PrimKind k) { return k >= PrimKind::FillRect && k <= PrimKind::Ellipse; }
    static bool fitsShort(long long v) { return v >= shortMin && v <= shortMax; }
    static int int24(Cell v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v << 8)) >> 8; }
    static int low(Cell v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }
    static int high(Cell v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v >> 32)); }
    static int sat(long long v)
    {
        return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : static_cast<int>(v);
    }

    // A decoded copy goes stale by its size alone: clear() empties it, and every primitive added
    // after it makes the list longer than the copy.
    void start()
    {
        if (sinceMark_ == 0) newRun();
        sinceMark_ = (sinceMark_ + 1) % markEvery;
        ++count_;
    }
    // Primitives of one cell each, as many of the n as fit (fits(k) for the k-th) and the current
    // run holds, written at once: cell(k, box) gives the k-th's cell and joins its drawing to `box`,
    // the run's box of its even primitives or of its odd ones (the count it makes, mod 2). Gives
    // how many it wrote: none when the first does not fit, which is then the caller's to add.
    template <class Fits, class MakeCell> std::size_t oneCellEach(std::size_t n, Fits fits, MakeCell cell)
    {
        if (n == 0 || !fits(0)) return 0;
        if (sinceMark_ == 0) newRun();
        std::size_t take = std::min(markEvery - sinceMark_, n);
        for (std::size_t k = 1; k < take; ++k)
            if (!fits(k)) take = k;
        const std::size_t at = cells_.size();
        cells_.resize(at + take);
        Cell *out = cells_.data() + at;
        ListRun &run = runs_.back();
        const std::size_t firstBox = (count_ + 1) & 1;
        ListRun::Box even = run.boxes[firstBox], odd = run.boxes[1 - firstBox];
        std::size_t k = 0;
        for (; k + 1 < take; k += 2) out[k] = cell(k, even), out[k + 1] = cell(k + 1, odd);
        if (k < take) out[k] = cell(k, even);
        run.boxes[firstBox] = even, run.boxes[1 - firstBox] = odd;
        count_ += take;
        sinceMark_ = (sinceMark_ + take) % markEvery;
        return take;
    }
    [[gnu::noinline]] void newRun()
    {
        marks_.push_back(cells_.size());
        runs_.emplace_back();
    }
    void head(PrimKind k, Rgb c)
    {
        start();
        cells_.push_back(static_cast<Cell>(k) | static_cast<Cell>(c) << 32);
    }
    void pair(long long x, long long y)
    {
        cells_.push_back(static_cast<Cell>(static_cast<std::uint32_t>(sat(x))) |
                         static_cast<Cell>(static_cast<std::uint32_t>(sat(y))) << 32);
    }
    void shortCell(PrimKind k, long long h, long long a, long long b)
    {
        start();
        cells_.push_back(static_cast<Cell>(k) | shortForm | static_cast<Cell>(h) << 8 |
                         (static_cast<Cell>(a) & 0xffffff) << 16 | (static_cast<Cell>(b) & 0xffffff) << 40);
    }
    void box(PrimKind k, long long x1, long long y1, long long x2, long long y2)
    {
        const long long h = (x2 - x1) / 2;
        if (x1 >= shortMin && x2 <= shortMax && y1 >= shortMin && y2 <= shortMax && h >= 0 && h <= 0xff &&
            x2 - x1 == 2 * h && y2 - y1 == 2 * h) {
            shortCell(k, h, x1 + h, y1 + h);
            runs_.back().cover(ListRun::Box{static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                                            static_cast<int>(y2)},
                               count_);
            return;
        }
        head(k, 0);
        pair(x1, y1);
        pair(x2, y2);
        runs_.back().cover(x1, y1, x2, y2, count_);
    }
    void point(PrimKind k, long long x, long long y)
    {
        if (fitsShort(x) && fitsShort(y)) {
            shortCell(k, 0, x, y);
        } else {
            head(k, 0);
            pair(x, y);
        }
        ListRun &run = runs_.back();
        const int px = sat(x), py = sat(y);
        if (k == PrimKind::LineTo) {
            if (positionKnown_)
                run.cover(
                    ListRun::Box{std::min(x_, px), std::min(y_, py), std::max(x_, px), std::max(y_, py)},
                    count_);
            else
                run.fromStart = true, run.toX = px, run.toY = py;
        }
        positionKnown_ = true;
        x_ = px, y_ = py;
        run.setsPosition = true;
        run.end.x = px, run.end.y = py;
    }

    std::vector<Cell> cells_;
    std::vector<std::size_t> marks_;
    std::vector<ListRun> runs_;
    std::size_t count_ = 0;
    std::size_t sinceMark_ = 0; // primitives since the last mark, modulo markEvery
    mutable std::vector<Prim> decoded_;
    Rgb pen_ = 0;
    Rgb brush_ = 0;
    bool penKnown_ = false;
    bool brushKnown_ = false;
    // The current position, once a primitive has set it.
    bool positionKnown_ = false;
    int x_ = 0, y_ = 0;
    // The cells of the colours recorded while none was in force, if any.
    static constexpr std::size_t none = SIZE_MAX;
    std::size_t firstPen_ = none;
    std::size_t firstBrush_ = none;
};

// The primitive's own change to what is in force.
inline void apply(const Prim &p, ListState &state)
{
    switch (p.kind) {
    case PrimKind::SetPen:
        state.pen = p.color;
        break;
    case PrimKind::SetBrush:
        state.brush = p.color;
        break;
    case PrimKind::MoveTo:
    case PrimKind::LineTo:
        state.x = p.x1;
        state.y = p.y1;
        break;
    default:
        break;
    }
}

// The one walk through a list's cells: visit(p, state) for each primitive from `first` up to
// `last`, with the state in force when it draws (a LineTo starts at state.x, state.y); then the
// primitive's own change is made to the state. A visitor that returns a bool stops the walk on
// false, before that primitive changes anything. Returns where the walk stopped.
template <class Visitor>
const DisplayList::Cell *forEach(const DisplayList::Cell *first, const DisplayList::Cell *last,
                                 ListState &state, Visitor &&visit)
{
    Prim p;
    for (const DisplayList::Cell *c = first, *next; c != last; c = next) {
        next = DisplayList::read(c, p);
        if constexpr (std::is_same_v<decltype(visit(p, std::as_const(state))), bool>) {
            if (!visit(p, std::as_const(state))) return c;
        } else {
            visit(p, std::as_const(state));
        }
        apply(p, state);
    }
    return last;
}

// The whole list, from the state every playing starts with.
template <class Visitor> void forEach(const DisplayList &list, Visitor &&visit)
{
    ListState state;
    forEach(list.begin(), list.end(), state, std::forward<Visitor>(visit));
}

inline void DisplayList::append(const DisplayList &part)
{
    // The part's first colours, where this list has them in force already, are left out; each
    // takes one cell.
    std::size_t skip[2] = {none, none};
    int skips = 0;
    auto redundant = [&](std::size_t at, bool known, Rgb inForce) {
        if (at != none && known && static_cast<Rgb>(part.cells_[at] >> 32) == inForce) skip[skips++] = at;
    };
    redundant(part.firstPen_, penKnown_, pen_);
    redundant(part.firstBrush_, brushKnown_, brush_);
    if (skips == 2 && skip[1] < skip[0]) std::swap(skip[0], skip[1]);
    const std::size_t base = cells_.size();
    // Where cell `at` of the part lands, or the cell after it where it is left out.
    auto moved = [&](std::size_t at) {
        std::size_t before = 0;
        for (int k = 0; k < skips; ++k) before += skip[k] < at;
        return base + at - before;
    };
    if (part.count_ == static_cast<std::size_t>(skips)) return; // nothing new
    // A colour recorded while none was in force here stays the first one recorded.
    auto kept = [&](std::size_t at) { return at != none && at != skip[0] && at != skip[1]; };
    if (!penKnown_ && kept(part.firstPen_)) firstPen_ = moved(part.firstPen_);
    if (!brushKnown_ && kept(part.firstBrush_)) firstBrush_ = moved(part.firstBrush_);

    cells_.reserve(base + part.cells_.size());
    std::size_t from = 0;
    for (int k = 0; k < skips; ++k) {
        cells_.insert(cells_.end(), part.cells_.begin() + static_cast<std::ptrdiff_t>(from),
                      part.cells_.begin() + static_cast<std::ptrdiff_t>(skip[k]));
        from = skip[k] + 1;
    }
    cells_.insert(cells_.end(), part.cells_.begin() + static_cast<std::ptrdiff_t>(from), part.cells_.end());
    // A run of the part that only held colours left out joins the run after it, or goes.
    for (std::size_t r = 0; r < part.marks_.size(); ++r) {
        const std::size_t at = moved(part.marks_[r]);
        if (at >= cells_.size()) break;
        if (!marks_.empty() && marks_.back() == at) {
            runs_.back().take(part.runs_[r]);
            continue;
        }
        marks_.push_back(at);
        runs_.push_back(part.runs_[r]);
    }
    count_ += part.count_ - static_cast<std::size_t>(skips);
    sinceMark_ = part.sinceMark_;
    if (part.penKnown_) penKnown_ = true, pen_ = part.pen_;
    if (part.brushKnown_) brushKnown_ = true, brush_ = part.brush_;
    if (part.positionKnown_) positionKnown_ = true, x_ = part.x_, y_ = part.y_;
}

inline const std::vector<Prim> &DisplayList::prims() const
{
    if (decoded_.size() != count_) {
        decoded_.clear();
        decoded_.reserve(count_);
        forEach(*this, [this](const Prim &p, const ListState &) { decoded_.push_back(p); });
    }
    return decoded_;
}

} // namespace quelm::render
