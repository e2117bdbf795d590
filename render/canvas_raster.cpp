#include "render/canvas_raster.h"

#include "render/canvas_line.h"
#include "render/canvas_replay.h"

#include "render/parallel.h"

#include <algorithm>
#include <climits>
#include <vector>

QSize listSize(const DisplayList &list)
{
    QSize size;
    forEach(list, [&size](const Prim &p, const ListState &) {
        if (p.kind == PrimKind::Resize) size = QSize(p.x1, p.y1);
    });
    return size;
}

namespace {

void resizeTo(QImage &bitmap, const Prim &p)
{
    const QSize size(std::max(p.x1, 0), std::max(p.y1, 0));
    if (bitmap.size() != size || bitmap.format() != QImage::Format_RGB32)
        bitmap = QImage(size, QImage::Format_RGB32);
}

// The bitmap as the list draws on it: 32-bit scan lines, whatever format it came in.
CanvasSurface prepare(QImage &bitmap)
{
    if (!bitmap.isNull() && bitmap.format() != QImage::Format_RGB32) bitmap.convertTo(QImage::Format_RGB32);
    return CanvasSurface::of(bitmap);
}

// The primitive at `c`, which is not the end of the list.
Prim primAt(const Cell *c)
{
    Prim first{};
    ListState state;
    forEach(c, c + 1, state, [&first](const Prim &p, const ListState &) {
        first = p;
        return false;
    });
    return first;
}

// Where the primitive at `c` ends.
const Cell *after(const Cell *c, const Cell *last)
{
    int seen = 0;
    ListState state;
    return forEach(c, last, state, [&seen](const Prim &, const ListState &) { return seen++ == 0; });
}

// The whole list on this thread: each Resize changes the bitmap, and the bitmap is taken (and
// converted) only when something after it draws.
void rasterizeHere(const Cell *p, const Cell *last, QImage &bitmap)
{
    ListState state;
    while (p != last) {
        const Prim prim = primAt(p);
        if (prim.kind == PrimKind::Resize) {
            resizeTo(bitmap, prim);
            p = after(p, last);
            continue;
        }
        const CanvasSurface surface = draws(p, last) ? prepare(bitmap) : CanvasSurface{};
        p = replay(p, last, surface, state);
    }
}

// --- When threads pay off -------------------------------------------------------------------------

// Starting and ending threads takes tens of microseconds on an idle machine, and a scheduler slice
// or more on a busy one, where a thread may wait for a core. Bands pay off where the pixels are the
// work: a million long traces, not a million small dots, whose cost lies in visiting each primitive
// and which the bands would each visit again. So threads draw only a list whose pixels take far
// longer than that, a thread for each share of them.
constexpr double parallelNs = 20e6, shareNs = 5e6;
// What a pixel costs on one thread, roughly, in nanoseconds (from the benchmark's pictures): in a
// run along a row, or in a line that steps across rows.
constexpr double runPixelNs = 0.15, stepPixelNs = 1.0;
constexpr std::size_t costSamples = 1024;

long long clipped(long long a, long long b, long long limit)
{
    return std::max(0LL, std::min(std::max(a, b), limit) - std::max(std::min(a, b), 0LL));
}

// The time the list's pixels take, from evenly spaced primitives: the second of each sampled run,
// or its first where it has only one. A line's start is the primitive before it when that sets the
// position; the program draws its lines as move-to, line-to pairs or polylines, so it nearly
// always does.
double pixelNs(const DisplayList &list, const Cell *first, long long width, long long height)
{
    const std::vector<std::size_t> &marks = list.marks();
    const Cell *last = list.end();
    if (first == last || marks.empty()) return 0;
    const std::size_t n = list.size();
    const std::size_t samples = std::min(marks.size(), costSamples);
    double sum = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        const Cell *c = std::max(list.begin() + marks[s * marks.size() / samples], first);
        Prim before{}, prim{};
        int seen = 0;
        ListState state;
        forEach(c, last, state, [&](const Prim &p, const ListState &) {
            before = prim;
            prim = p;
            return ++seen < 2;
        });
        const bool hasBefore = seen == 2;
        const Prim *p = &prim;
        switch (p->kind) {
        case PrimKind::FillRect:
        case PrimKind::Rectangle:
        case PrimKind::FrameRect:
        case PrimKind::Ellipse:
            sum += runPixelNs * double(clipped(p->x1, p->x2, width)) * double(clipped(p->y1, p->y2, height));
            break;
        case PrimKind::LineTo:
            if (hasBefore && (before.kind == PrimKind::MoveTo || before.kind == PrimKind::LineTo)) {
                const long long dx = clipped(before.x1, p->x1, width), dy = clipped(before.y1, p->y1, height);
                sum += (dx >= shallowLine * dy ? runPixelNs : stepPixelNs) * double(std::max(dx, dy));
            }
            break;
        default:
            break;
        }
    }
    return sum * double(n) / double(samples);
}

// --- Drawing in bands -----------------------------------------------------------------------------

// Bands are handed out as threads come free, several per thread so that a band full of drawing
// does not keep the others waiting; thinner ones would only repeat the walk through the list.
constexpr int bandsPerWorker = 4;
constexpr long long minBandRows = 8;
constexpr long long bandColumnsStep = 16; // a band of columns starts on a 64-byte boundary of its row
// The list is summarised in chunks, so that a band passes over the chunks that draw nowhere near it;
// the program draws neighbours after each other, so a short chunk covers a small area.
constexpr std::size_t chunkPrims = 64;
constexpr std::size_t chunksPerClaim = 16;

// A run of primitives, where it may draw and what it leaves set for the next.
struct Chunk {
    const Cell *first = nullptr, *last = nullptr;
    long long colLo = LLONG_MAX, colHi = LLONG_MIN; // columns and rows its drawing may touch,
    long long rowLo = LLONG_MAX, rowHi = LLONG_MIN; // both ends included
    bool resized = false;   // holds a Resize, which only the thread that owns the bitmap may do
    bool fromStart = false; // draws a line from the position the chunks before it leave
    bool setsPen = false, setsBrush = false, setsPosition = false;
    ListState end;   // what it sets, where the flags say so
    ListState start; // what it begins with

    void touch(long long x1, long long y1, long long x2, long long y2)
    {
        colLo = std::min({colLo, x1, x2});
        colHi = std::max({colHi, x1, x2});
        rowLo = std::min({rowLo, y1, y2});
        rowHi = std::max({rowHi, y1, y2});
    }

    void summarise()
    {
        ListState state;
        forEach(first, last, state, [this](const Prim &p, const ListState &st) {
            switch (p.kind) {
            case PrimKind::Resize:
                resized = true;
                break;
            case PrimKind::SetPen:
                setsPen = true;
                break;
            case PrimKind::SetBrush:
                setsBrush = true;
                break;
            case PrimKind::FillRect:
            case PrimKind::Rectangle:
            case PrimKind::FrameRect:
            case PrimKind::Ellipse:
                touch(p.x1, p.y1, p.x2, p.y2);
                break;
            case PrimKind::LineTo:
                if (setsPosition)
                    touch(st.x, st.y, p.x1, p.y1);
                else
                    fromStart = true, touch(p.x1, p.y1, p.x1, p.y1);
                setsPosition = true;
                break;
            case PrimKind::MoveTo:
                setsPosition = true;
                break;
            }
        });
        end = state;
    }
};

// How the surface is cut: into bands of rows or of columns, `size` wide each.
struct Bands {
    bool ofColumns = false;
    long long origin = 0, end = 0, size = 1, count = 0;

    static Bands of(bool columns, long long origin, long long end, long long most, long long step)
    {
        const long long extent = end - origin;
        const long long count = std::max(1LL, std::min(most, extent / step));
        const long long size = ((extent + count - 1) / count + step - 1) / step * step;
        return Bands{columns, origin, end, size, (extent + size - 1) / size};
    }
    // The bands that columns or rows lo … hi touch.
    long long touched(long long lo, long long hi) const
    {
        lo = std::max(lo, origin);
        hi = std::min(hi, end - 1);
        return hi < lo ? 0 : (hi - origin) / size - (lo - origin) / size + 1;
    }
    long long touched(const Chunk &c) const
    {
        return ofColumns ? touched(c.colLo, c.colHi) : touched(c.rowLo, c.rowHi);
    }
};

// Draws the list in bands on `workers` threads, this one among them. First every chunk is
// summarised; then this thread gives each its starting state from the ones before it and cuts the
// surface the way that makes the chunks touch fewer bands; then each band replays the chunks that
// may draw on it, in order. Returns false, having drawn nothing, if the list resizes the bitmap on
// the way.
bool rasterizeInBands(const DisplayList &list, const Cell *first, const CanvasSurface &surface, int workers)
{
    const Cell *last = list.end();
    if (first == last) return true;
    const std::vector<std::size_t> &marks = list.marks();
    std::vector<Chunk> chunks(marks.size());
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        chunks[c].first = std::max(list.begin() + marks[c], first);
        chunks[c].last = c + 1 < chunks.size() ? list.begin() + marks[c + 1] : last;
    }
    const std::size_t claims = (chunks.size() + chunksPerClaim - 1) / chunksPerClaim;
    parallel::forEachIndex(claims, workers, [&](std::size_t claim) {
        const std::size_t to = std::min((claim + 1) * chunksPerClaim, chunks.size());
        for (std::size_t c = claim * chunksPerClaim; c < to; ++c) chunks[c].summarise();
    });

    ListState state;
    for (Chunk &c : chunks) {
        c.start = state;
        if (c.fromStart) c.touch(state.x, state.y, state.x, state.y);
        if (c.setsPen) state.pen = c.end.pen;
        if (c.setsBrush) state.brush = c.end.brush;
        if (c.setsPosition) state.x = c.end.x, state.y = c.end.y;
        if (c.resized) return false;
    }
    const long long most = static_cast<long long>(workers) * bandsPerWorker;
    const Bands rows = Bands::of(false, surface.top, surface.bottom, most, minBandRows);
    const Bands columns = Bands::of(true, surface.left, surface.right, most, bandColumnsStep);
    long long byRows = 0, byColumns = 0;
    for (const Chunk &c : chunks) {
        byRows += rows.touched(c);
        byColumns += columns.touched(c);
    }
    const Bands bands = byColumns < byRows ? columns : rows;

    parallel::forEachIndex(static_cast<std::size_t>(bands.count), workers, [&](std::size_t b) {
        const long long from = bands.origin + static_cast<long long>(b) * bands.size, to = from + bands.size;
        const CanvasSurface band = bands.ofColumns ? surface.part(from, surface.top, to, surface.bottom)
                                                   : surface.part(surface.left, from, surface.right, to);
        for (const Chunk &c : chunks) {
            if (c.colHi < band.left || c.colLo >= band.right || c.rowHi < band.top || c.rowLo >= band.bottom)
                continue;
            ListState at = c.start;
            replay(c.first, c.last, band, at);
        }
    });
    return true;
}

} // namespace

void rasterize(const DisplayList &list, QImage &bitmap, int workers)
{
    const Cell *first = list.begin(), *last = list.end();
    // The frame set-up comes first in every repaint; the bands draw on the bitmap it leaves.
    if (first != last) {
        const Prim p = primAt(first);
        if (p.kind == PrimKind::Resize) resizeTo(bitmap, p), first = after(first, last);
    }
    if (workers <= 0) {
        const double ns = pixelNs(list, first, bitmap.width(), bitmap.height());
        workers =
            ns < parallelNs ? 1 : static_cast<int>(std::min<double>(parallel::usableCores(), ns / shareNs));
    }
    if (workers > 1 && bitmap.format() == QImage::Format_RGB32 &&
        rasterizeInBands(list, first, CanvasSurface::of(bitmap), workers))
        return;
    rasterizeHere(first, last, bitmap);
}
