#pragma once

#include "render/bitmap.h"
#include "render/display_list.h"

#include <optional>

namespace quelm::render {

// Replays a display list onto a bitmap (render/bitmap.h) with the classic canvas rules,
// pixel for pixel. A Resize primitive gives the bitmap its size; a list without one draws on the
// bitmap as it stands, so a repaint that failed before its frame set-up leaves the old picture.
// The canvas starts each replay with a black pen, a white brush and the position (0, 0).
//
// A large list is drawn in tiles by up to `workers` threads of the pool (render/parallel.h; 0: as
// many as pay off, on the cores the process may use), each tile in the list's order, so the bitmap
// is the same as drawn on one thread. They read nothing but the list.
void rasterize(const DisplayList &list, Bitmap &bitmap, int workers = 0);

// A list drawn onto a bitmap while it is still being written: each draw() draws what was added to
// the list since the one before, from the colours and the position that left in force, so that a
// repaint can draw the parts it has finished while it works out the rest. However the list was
// cut, the bitmap ends as rasterize() of the whole list leaves it. Cells once drawn must not
// change, and the list is not cleared in between.
class ListPainter {
  public:
    explicit ListPainter(Bitmap &bitmap) : bitmap_(bitmap) {}
    void draw(const DisplayList &list, int workers = 0);

  private:
    Bitmap &bitmap_;
    std::size_t drawn_ = 0; // cells
    ListState state_;
};

// The size the list gives its bitmap (its last Resize), or nothing if none.
std::optional<Size> listSize(const DisplayList &list);

} // namespace quelm::render
