#pragma once

#include <cstddef>
#include <vector>

namespace quelm::render {

// A two-level array held as one flat buffer: columns i (outer), rows j (inner), so that
// grid.at(i, j) addresses column i, row j. Empty means no columns at all.
template <class T> class Grid {
  public:
    int columns() const { return nx_; }
    int rows() const { return ny_; }
    bool empty() const { return nx_ == 0; }
    void resize(int columns, int rows)
    {
        nx_ = columns;
        ny_ = columns > 0 ? rows : 0;
        cells_.resize(static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_));
    }
    void clear() { resize(0, 0); }
    // The cells it holds room for without taking more memory.
    std::size_t capacity() const { return cells_.capacity(); }
    T &at(int i, int j) { return cells_[static_cast<std::size_t>(i) * static_cast<std::size_t>(ny_) + j]; }
    const T &at(int i, int j) const
    {
        return cells_[static_cast<std::size_t>(i) * static_cast<std::size_t>(ny_) + j];
    }

  private:
    int nx_ = 0;
    int ny_ = 0;
    std::vector<T> cells_;
};

} // namespace quelm::render
