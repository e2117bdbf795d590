#include "render/canvas_raster.h"

#include "render/canvas_line.h"
#include "render/canvas_replay.h"

#include "render/parallel.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <vector>

namespace quelm::render {

std::optional<Size> listSize(const DisplayList &list)
{
    std::optional<Size> size;
    forEach(list, [&size](const Prim &p, const ListState &) {
        if (p.kind == PrimKind::Resize) size = Size{p.x1, p.y1};
    });
    return size;
}

namespace {

void resizeTo(Bitmap &bitmap, const Prim &p)
{
    const Size size{std::max(p.x1, 0), std::max(p.y1, 0)};
    if (bitmap.size() != size) bitmap = Bitmap(size);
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

// Whether a Resize lies among the cells first … last.
bool resizes(const Cell *first, const Cell *last)
{
    bool found = false;
    ListState state;
    forEach(first, last, state, [&found](const Prim &p, const ListState &) {
        found = p.kind == PrimKind::Resize;
        return !found;
    });
    return found;
}

// The cells p … last on this thread, from `state`, which they leave as it is at the end: each Resize
// changes the bitmap, and the bitmap is taken only when something after it draws.
void rasterizeHere(const Cell *p, const Cell *last, Bitmap &bitmap, ListState &state)
{
    while (p != last) {
        const Prim prim = primAt(p);
        if (prim.kind == PrimKind::Resize) {
            resizeTo(bitmap, prim);
            p = after(p, last);
            continue;
        }
        const CanvasSurface surface = draws(p, last) ? CanvasSurface::of(bitmap) : CanvasSurface{};
        p = replay(p, last, surface, state);
    }
}

// The run (see DisplayList::marks) that cell `c` of a list that is not empty lies in.
std::size_t runAt(const DisplayList &list, const Cell *c)
{
    const std::vector<std::size_t> &marks = list.marks();
    const auto at = static_cast<std::size_t>(c - list.begin());
    return static_cast<std::size_t>(std::upper_bound(marks.begin(), marks.end(), at) - marks.begin()) - 1;
}

// --- When threads pay off -------------------------------------------------------------------------

// Waking the pool's threads takes microseconds on an idle machine, and a scheduler slice or more on
// a busy one, where a thread may wait for a core. A tile replays only the runs of the list that
// reach into it, and the program draws neighbours after each other, so a million small dots cost
// the tiles little more than one thread; which tiles a run reaches into the list kept as it was
// recorded. So threads draw a list that takes a few milliseconds or more, a thread for each share
// of it.
constexpr double parallelNs = 2e6, shareNs = 0.5e6;
// What a primitive costs on one thread besides its pixels: reading and clipping it.
constexpr double primitiveNs = 2.0;
// What a pixel costs on one thread, roughly, in nanoseconds (from the benchmark's pictures): in a
// run along a row, or in a line that steps across rows.
constexpr double runPixelNs = 0.15, stepPixelNs = 1.0;
constexpr std::size_t costSamples = 1024;

long long clipped(long long a, long long b, long long limit)
{
    return std::max(0LL, std::min(std::max(a, b), limit) - std::max(std::min(a, b), 0LL));
}

// The time the list takes, from evenly spaced primitives: the second of each sampled run,
// or its first where it has only one. A line's start is the primitive before it when that sets the
// position; the program draws its lines as move-to, line-to pairs or polylines, so it nearly
// always does. Only the runs from the one holding `first` count, their share of the primitives
// taken as their share of the runs.
double costNs(const DisplayList &list, const Cell *first, long long width, long long height)
{
    const std::vector<std::size_t> &marks = list.marks();
    const Cell *last = list.end();
    if (first == last || marks.empty()) return 0;
    const std::size_t from = runAt(list, first), runs = marks.size() - from;
    const double n = double(list.size()) * double(runs) / double(marks.size());
    const std::size_t samples = std::min(runs, costSamples);
    double sum = 0;
    for (std::size_t s = 0; s < samples; ++s) {
        const Cell *c = std::max(list.begin() + marks[from + s * runs / samples], first);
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
    return (sum / double(samples) + primitiveNs) * n;
}

// --- Drawing in tiles -----------------------------------------------------------------------------

// The surface is cut into tiles, handed out as threads come free, several per thread so that a tile
// full of drawing does not keep the others waiting. A chunk of the list notes the tiles it touches
// in one 64-bit mask, so that a tile replays only the chunks that reach into it. Tiles cut both
// ways, since a picture may draw much along one row or one column (the eye view's plane seen from
// above and from the side): a band of either would draw it all alone.
constexpr long long mostTiles = 64, tilesPerWorker = 4;
// Tiles pay off while a chunk is replayed by fewer tiles, on average, than this share of the
// workers: beyond it one thread going through the list once is as quick.
constexpr double worthwhileShare = 0.75;
constexpr long long minTileRows = 8;
constexpr long long minTileColumns = 16; // a tile starts on a 64-byte boundary of its row
// A run with a box that reaches into more tiles than this is read through, several at a claim.
constexpr int spreadTiles = 2;
constexpr std::size_t chunksPerClaim = 16;

// Tiles of 2^shiftX columns and 2^shiftY rows, at most mostTiles of them, row by row.
struct Tiles {
    long long left = 0, top = 0, right = 0, bottom = 0;
    int shiftX = 0, shiftY = 0;
    long long across = 1, down = 1;

    static Tiles of(const CanvasSurface &s, long long most)
    {
        Tiles t{s.left, s.top, s.right, s.bottom};
        auto count = [](long long extent, int shift) { return std::max(1LL, ((extent - 1) >> shift) + 1); };
        while ((1LL << t.shiftX) < minTileColumns) ++t.shiftX;
        while ((1LL << t.shiftY) < minTileRows) ++t.shiftY;
        // Coarser in the direction with more tiles, until there are few enough.
        while (count(s.right - s.left, t.shiftX) * count(s.bottom - s.top, t.shiftY) > most) {
            if (count(s.right - s.left, t.shiftX) >= count(s.bottom - s.top, t.shiftY))
                ++t.shiftX;
            else
                ++t.shiftY;
        }
        t.across = count(s.right - s.left, t.shiftX);
        t.down = count(s.bottom - s.top, t.shiftY);
        return t;
    }
    long long count() const { return across * down; }
    // The tiles that columns x1 … x2 of rows y1 … y2 (either order, both ends included) touch.
    std::uint64_t touched(long long x1, long long y1, long long x2, long long y2) const
    {
        const long long l = std::max(std::min(x1, x2), left), r = std::min(std::max(x1, x2), right - 1);
        const long long t = std::max(std::min(y1, y2), top), b = std::min(std::max(y1, y2), bottom - 1);
        if (r < l || b < t) return 0;
        const long long c0 = (l - left) >> shiftX, c1 = (r - left) >> shiftX;
        const std::uint64_t row = (~0ULL >> (63 - c1)) & (~0ULL << c0);
        std::uint64_t mask = 0;
        for (long long y = (t - top) >> shiftY, last = (b - top) >> shiftY; y <= last; ++y)
            mask |= row << (y * across);
        return mask;
    }
    CanvasSurface tile(const CanvasSurface &s, long long k) const
    {
        const long long x = left + ((k % across) << shiftX), y = top + ((k / across) << shiftY);
        return s.part(x, y, x + (1LL << shiftX), y + (1LL << shiftY));
    }
};

// Draws the list from `first` in tiles on `workers` threads, this one among them, from the state
// `inForce`, which it leaves as the list does at its end. This thread gives each run of the list
// its starting state from the runs before it and notes the tiles its drawing may touch, from what
// the list kept of the run as it recorded it; then each tile replays the runs that touch it, in
// order. Returns false, having drawn nothing, if the list resizes the bitmap on the way, or if its
// runs reach into so many tiles each that one thread draws it as quickly.
bool rasterizeInTiles(const DisplayList &list, const Cell *first, const CanvasSurface &surface, int workers,
                      ListState &inForce)
{
    const Cell *last = list.end();
    if (first == last) return true;
    const std::vector<std::size_t> &marks = list.marks();
    const std::vector<ListRun> &runs = list.runs();
    const Tiles cut = Tiles::of(surface, std::min(mostTiles, tilesPerWorker * workers));
    struct Chunk {
        const Cell *first, *last;
        std::uint64_t tiles;
        bool spread; // a box of it reaches into more than spreadTiles tiles
        ListState start;
    };
    // The run holding `first` may have begun before it, with what it drew then drawn already; of it,
    // only the primitives from `first` on are looked at for a Resize.
    const std::size_t from = runAt(list, first);
    std::vector<Chunk> chunks(marks.size() - from);
    ListState state = inForce;
    double touches = 0;
    const double worthwhile = worthwhileShare * double(workers) * double(chunks.size());
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        const ListRun &run = runs[from + c];
        Chunk &chunk = chunks[c];
        chunk.first = std::max(list.begin() + marks[from + c], first);
        chunk.last = from + c + 1 < marks.size() ? list.begin() + marks[from + c + 1] : last;
        if (c == 0 ? resizes(chunk.first, chunk.last) : run.resizes > 0) return false;
        chunk.start = state;
        chunk.tiles = 0;
        chunk.spread = false;
        for (const ListRun::Box &b : run.boxes) {
            if (b.empty()) continue;
            const std::uint64_t tiles = cut.touched(b.left, b.top, b.right, b.bottom);
            chunk.spread |= std::popcount(tiles) > spreadTiles;
            chunk.tiles |= tiles;
        }
        if (run.fromStart) chunk.tiles |= cut.touched(state.x, state.y, run.toX, run.toY);
        // The runs whose tiles are known already may tell that tiles do not pay off.
        if (!chunk.spread && (touches += std::popcount(chunk.tiles)) > worthwhile) return false;
        if (run.setsPen) state.pen = run.end.pen;
        if (run.setsBrush) state.brush = run.end.brush;
        if (run.setsPosition) state.x = run.end.x, state.y = run.end.y;
    }
    // A tile replays every run that reaches into it, so one that most of the list reaches into
    // (the eye view draws all of a plane's dots on two lines) keeps its thread longer than one
    // thread takes for the whole list, whose repeated squares it passes over cheaply. The runs
    // whose tiles are known may tell so before the others are read through.
    const auto cells = static_cast<std::size_t>(last - first);
    auto uneven = [&](bool spreadToo) {
        std::vector<std::size_t> load(static_cast<std::size_t>(cut.count()), 0);
        for (const Chunk &c : chunks) {
            if (c.spread && !spreadToo) continue;
            const auto size = static_cast<std::size_t>(c.last - c.first);
            for (std::uint64_t t = c.tiles; t != 0; t &= t - 1)
                load[static_cast<std::size_t>(std::countr_zero(t))] += size;
        }
        return 2 * *std::max_element(load.begin(), load.end()) > cells;
    };
    if (uneven(false)) return false;
    // A run drawn in more places than its two boxes tell apart (lines across the picture, say) is
    // read through for the tiles each of its primitives touches; those of a plane's dots are not.
    std::vector<std::size_t> spread;
    for (std::size_t c = 0; c < chunks.size(); ++c)
        if (chunks[c].spread) spread.push_back(c);
    const std::size_t claims = (spread.size() + chunksPerClaim - 1) / chunksPerClaim;
    parallel::forEachIndex(claims, workers, [&](std::size_t claim) {
        const std::size_t to = std::min((claim + 1) * chunksPerClaim, spread.size());
        for (std::size_t k = claim * chunksPerClaim; k < to; ++k) {
            Chunk &chunk = chunks[spread[k]];
            chunk.tiles = 0;
            ListState at = chunk.start;
            forEach(chunk.first, chunk.last, at, [&](const Prim &p, const ListState &st) {
                switch (p.kind) {
                case PrimKind::FillRect:
                case PrimKind::Rectangle:
                case PrimKind::FrameRect:
                case PrimKind::Ellipse:
                    chunk.tiles |= cut.touched(p.x1, p.y1, p.x2, p.y2);
                    break;
                case PrimKind::LineTo:
                    chunk.tiles |= cut.touched(st.x, st.y, p.x1, p.y1);
                    break;
                default:
                    break;
                }
            });
        }
    });
    for (const std::size_t c : spread) touches += std::popcount(chunks[c].tiles);
    if (touches > worthwhile || (!spread.empty() && uneven(true))) return false;
    inForce = state;

    parallel::forEachIndex(static_cast<std::size_t>(cut.count()), workers, [&](std::size_t k) {
        const CanvasSurface tile = cut.tile(surface, static_cast<long long>(k));
        const std::uint64_t bit = 1ULL << k;
        for (const Chunk &c : chunks) {
            if (!(c.tiles & bit)) continue;
            ListState at = c.start;
            replay(c.first, c.last, tile, at);
        }
    });
    return true;
}

} // namespace

void rasterize(const DisplayList &list, Bitmap &bitmap, int workers)
{
    ListPainter(bitmap).draw(list, workers);
}

void ListPainter::draw(const DisplayList &list, int workers)
{
    const Cell *first = list.begin() + drawn_, *last = list.end();
    drawn_ = static_cast<std::size_t>(last - list.begin());
    if (first == last) return;
    // The frame set-up comes first in every repaint; the tiles draw on the bitmap it leaves.
    const Prim p = primAt(first);
    if (p.kind == PrimKind::Resize) resizeTo(bitmap_, p), first = after(first, last);
    if (workers <= 0) {
        const double ns = costNs(list, first, bitmap_.width(), bitmap_.height());
        workers =
            ns < parallelNs ? 1 : static_cast<int>(std::min<double>(parallel::usableCores(), ns / shareNs));
    }
    if (workers > 1 && !bitmap_.isNull() &&
        rasterizeInTiles(list, first, CanvasSurface::of(bitmap_), workers, state_))
        return;
    rasterizeHere(first, last, bitmap_, state_);
}

} // namespace quelm::render
