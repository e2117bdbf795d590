#pragma once

#include "chain/export_csv.h"
#include "chain/export_files.h"
#include "format/bytes.h"

#include <QByteArray>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// An export's rows as arrays for programs that take the numbers themselves (the Python module):
// records of the CSV tables' columns in their order, the indices as int64 and every other value as
// float64, in the machine's order, written by the export's own row sink as the blocks come.

// Bytes in memory that grow without their contents being copied: pages mapped for them, which the
// system moves rather than copies when they grow. What they hold can be handed over whole.
class MappedBytes final : public quelm::chain::RowMemory {
  public:
    MappedBytes() = default;
    ~MappedBytes() override;
    MappedBytes(const MappedBytes &) = delete;
    MappedBytes &operator=(const MappedBytes &) = delete;

    void write(const char *data, std::size_t size) override; // throws std::bad_alloc
    const char *data() const { return data_; }
    std::size_t size() const { return size_; }

    // The memory, for the caller to free with freeMapped(); these bytes are empty again after.
    struct Mapping {
        char *data = nullptr;
        std::size_t size = 0;
        std::size_t capacity = 0;
    };
    Mapping release();
    static void freeMapped(const Mapping &mapping);

  private:
    void grow(std::size_t needed);
    char *data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// Where one column's values go in a grid of places: place (a, b) at data + a × strideA + b × strideB
// bytes, an int64 for an index column and a float64 for any other. No data: the column is not kept.
struct ColumnTarget {
    char *data = nullptr;
    std::ptrdiff_t strideA = 0;
    std::ptrdiff_t strideB = 0;
};

// Rows put at their places in a grid of extentA × extentB, column by column, each by the thread
// that makes it: no text, no copy. A plane's row (dot i, j) has the place (i, j); an epipolar row
// (sample i of plane j) the place (j + planesPerSide, i + samplesPerSide), its indices from the
// middle one made whole numbers from 0.
class GridRows final : public quelm::chain::RowPlacer {
  public:
    enum class Table { Plane, Epipolar };
    // One target per column of the table, in its order.
    GridRows(Table table, long long extentA, long long extentB, long long offsetA, long long offsetB,
             std::vector<ColumnTarget> columns);

    void place(std::span<const quelm::render::ExportRow> rows) override;
    // The rows placed, and whether any had no place in the grid (and was left out).
    long long placed() const { return placed_.load(); }
    bool misfit() const { return misfit_.load(); }

  private:
    Table table_;
    long long extentA_, extentB_, offsetA_, offsetB_;
    std::vector<ColumnTarget> columns_;
    // Where every column is kept in one array of whole records of the table's columns in order,
    // place (a, b) the record a × extentB + b: the records' start, else none.
    char *records_ = nullptr;
    std::atomic<long long> placed_{0};
    std::atomic<bool> misfit_{false};
};

inline constexpr std::size_t planeRecordBytes = 8 * quelm::chain::planeCsvTable.size();
inline constexpr std::size_t epipolarRecordBytes = 8 * quelm::chain::epipolarCsvTable.size();

// The export's epipolar rows go into `epipolar` as records as well, in the order of the file.
void addEpipolarRecords(quelm::chain::ExportOutputs &outputs, MappedBytes &epipolar);

// The indices a frame's rows may have, known from its settings before it is drawn: the plane's
// dots across and down (0 where it has none), the epipolar planes on each side of the middle one
// (-1: none) and the samples on each side of the middle one. Where the settings would stop the
// repaint, the counts it would not reach are none.
struct IndexRanges {
    int across = 0;
    int down = 0;
    int planesPerSide = -1;
    int samplesPerSide = 0;
};
IndexRanges frameIndexRanges(const quelm::format::Bytes &settings);
