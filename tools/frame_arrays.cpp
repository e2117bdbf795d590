/*
 * Lays export rows out as 8-byte numbers in memory, either as packed records appended to a growing
 * anonymous mapping or directly in a caller's grid of strided columns. The constructor of GridRows
 * settles how the grid is stored, and place then finds each row's cell from the row's own indices,
 * so the rows need not come in grid order. Rows outside the grid raise a flag rather than an
 * exception. The index ranges of a frame are worked out separately, by applying its settings to a
 * fresh control store.
 */
#include "tools/frame_arrays.h"

#include "chain/control_store.h"
#include "chain/display_stages.h"
#include "chain/settings_applier.h"
#include "chain/target_plane.h"
#include "format/settings_document.h"
#include "render/display/epipolar.h"
#include "render/display/epipolar_dots.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <new>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <tuple>
#include <unistd.h>
#include <utility>

using namespace quelm::chain;
using namespace quelm::render;

namespace {

// Rounds up to whole pages: with pages of 4096 bytes, 4097 gives 8192, while 4096 and 0 stay as
// they are.
std::size_t pageRounded(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

// A row's record in a table's columns: the indices exact as integers, the rest as doubles.
template <auto &table> char *writeRecord(char *at, const ExportRow &row)
{
    for (const CsvColumn &column : table) {
        if (column.value == CsvValue::I || column.value == CsvValue::J) {
            const std::int64_t index = column.value == CsvValue::I ? row.i : row.j;
            std::memcpy(at, &index, 8);
        } else {
            const double value = csvValue(column, row);
            std::memcpy(at, &value, 8);
        }
        at += 8;
    }
    return at;
}

template <auto &table> void writeRecords(RowText &out, std::span<const ExportRow> rows)
{
    // Room for the whole batch is taken at once, since writeRecord advances without checking any
    // limit.
    char *at = out.room(8 * table.size() * rows.size());
    for (const ExportRow &row : rows) at = writeRecord<table>(at, row);
    out.wrote(at);
}

} // namespace

MappedBytes::~MappedBytes()
{
    freeMapped(release());
}

void MappedBytes::write(const char *data, std::size_t size)
{
    // size_ never exceeds capacity_, so this subtraction cannot wrap.
    if (size > capacity_ - size_) grow(size_ + size);
    std::memcpy(data_ + size_, data, size);
    size_ += size;
}

// A first write of 100 bytes maps 1 MiB; needing one byte more than that later maps 2 MiB, and
// needing 3 MiB at once maps 3. The block may move, so pointers into it from before a write may no
// longer hold.
void MappedBytes::grow(std::size_t needed)
{
    // Doubling keeps the moves few; the pages not yet written take no memory.
    const std::size_t capacity = pageRounded(std::max({needed, 2 * capacity_, std::size_t{1} << 20}));
    void *p = data_ ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                    : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // Thrown before any member changes, so the old mapping and its bytes are still owned and
    // intact.
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char *>(p);
    capacity_ = capacity;
}

// Ownership passes to the caller, who must hand the mapping to freeMapped. The object is left
// empty: its destructor then frees nothing, and a further write starts a new mapping.
MappedBytes::Mapping MappedBytes::release()
{
    const Mapping mapping{data_, size_, capacity_};
    data_ = nullptr;
    size_ = capacity_ = 0;
    return mapping;
}

void MappedBytes::freeMapped(const Mapping &mapping)
{
    // The length is the capacity, not the size, or the pages past the last written byte would stay
    // mapped.
    if (mapping.data) munmap(mapping.data, mapping.capacity);
}

GridRows::GridRows(Table table, long long extentA, long long extentB, long long offsetA, long long offsetB,
                   std::vector<ColumnTarget> columns)
    : table_(table), extentA_(extentA), extentB_(extentB), offsetA_(offsetA), offsetB_(offsetB),
      columns_(std::move(columns))
{
    const std::size_t count = table == Table::Plane ? planeCsvTable.size() : epipolarCsvTable.size();
    // Checked first because putRow indexes the targets by table column, with no bound of its own.
    if (columns_.size() != count)
        throw std::invalid_argument("a grid of rows needs a target for every column");
    // The targets form one packed array when column c starts 8 * c bytes into the record and the
    // strides leave no gaps: with 12 columns and an extentB of 100, strideB is 96 and strideA
    // 9600. A column without a target breaks the pattern.
    const auto record = static_cast<std::ptrdiff_t>(8 * count);
    bool records =
        columns_[0].data && columns_[0].strideB == record && columns_[0].strideA == record * extentB;
    for (std::size_t c = 1; records && c < count; ++c)
        records = columns_[c].data == columns_[0].data + 8 * c &&
                  columns_[c].strideA == columns_[0].strideA && columns_[c].strideB == record;
    // Records past the caches' size only push the caches' lines out; those are written whole
    // without the line being read first.
    constexpr long long streamedBytes = 32LL << 20;
    if (records && extentA * extentB * record >= streamedBytes) records_ = columns_[0].data;
}

namespace {

// A column's value written by `write` (8 bytes), the column known when compiling, so that the
// loop over a row's columns is unrolled into plain loads and stores.
template <auto &table, std::size_t c, class Write> void putColumn(const ExportRow &row, char *at, Write write)
{
    constexpr CsvColumn column = table[c];
    if constexpr (column.value == CsvValue::I || column.value == CsvValue::J) {
        const std::int64_t index = column.value == CsvValue::I ? row.i : row.j;
        write(at, &index);
    } else {
        const double value = csvValue(column, row);
        write(at, &value);
    }
}

void copyWord(char *at, const void *value)
{
    std::memcpy(at, value, 8);
}

// Strides are in bytes and separate for each column, so columns may lie in one array or in many. A
// column whose target is null is skipped.
template <auto &table, std::size_t... c>
void putRow(const ExportRow &row, long long a, long long b, const ColumnTarget *targets,
            std::index_sequence<c...>)
{
    ((targets[c].data ? putColumn<table, c>(
                            row, targets[c].data + a * targets[c].strideA + b * targets[c].strideB, copyWord)
                      : void()),
     ...);
}

template <auto &table>
bool placeRows(std::span<const ExportRow> rows, bool plane, long long extentA, long long extentB,
               long long offsetA, long long offsetB, const std::vector<ColumnTarget> &columns)
{
    for (const ExportRow &row : rows) {
        // The outer index a is i for the plane table but j for the epipolar one. The offsets bring
        // negative indices into the grid: -90 with an offset of 90 lands in cell 0.
        const long long a = (plane ? row.i : row.j) + offsetA;
        const long long b = (plane ? row.j : row.i) + offsetB;
        // Stops at the first row outside the grid; the batch's earlier rows stay written, its
        // later ones are not placed.
        if (a < 0 || a >= extentA || b < 0 || b >= extentB) return false;
        putRow<table>(row, a, b, columns.data(), std::make_index_sequence<table.size()>());
    }
    return true;
}

// An 8-byte value stored past the caches.
void streamWord(char *at, const void *value)
{
#if defined(__SSE2__)
    long long word;
    std::memcpy(&word, value, 8);
    _mm_stream_si64(reinterpret_cast<long long *>(at), word);
#else
    std::memcpy(at, value, 8);
#endif
}

template <auto &table, std::size_t... c>
bool streamRecords(std::span<const ExportRow> rows, bool plane, long long extentA, long long extentB,
                   long long offsetA, long long offsetB, char *records, std::index_sequence<c...>)
{
    // Kept in a flag rather than returned at once, so that the fence below also covers the rows
    // stored before a misfit.
    bool fits = true;
    for (const ExportRow &row : rows) {
        const long long a = (plane ? row.i : row.j) + offsetA;
        const long long b = (plane ? row.j : row.i) + offsetB;
        if (a < 0 || a >= extentA || b < 0 || b >= extentB) {
            fits = false;
            break;
        }
        // Holds only for the packed layout checked in the constructor: with an extentB of 100, a =
        // 2 and b = 5 give record 205.
        char *record = records + (a * extentB + b) * static_cast<long long>(8 * table.size());
        (putColumn<table, c>(row, record + 8 * c, streamWord), ...);
    }
#if defined(__SSE2__)
    // The streamed stores are seen by whoever sees the count of rows placed that follows.
    _mm_sfence();
#endif
    return fits;
}

} // namespace

void GridRows::place(std::span<const ExportRow> rows)
{
    const bool plane = table_ == Table::Plane;
    const bool fits =
        records_
            ? (plane
                   ? streamRecords<planeCsvTable>(rows, true, extentA_, extentB_, offsetA_, offsetB_,
                                                  records_, std::make_index_sequence<planeCsvTable.size()>())
                   : streamRecords<epipolarCsvTable>(rows, false, extentA_, extentB_, offsetA_, offsetB_,
                                                     records_,
                                                     std::make_index_sequence<epipolarCsvTable.size()>()))
        : plane ? placeRows<planeCsvTable>(rows, true, extentA_, extentB_, offsetA_, offsetB_, columns_)
                : placeRows<epipolarCsvTable>(rows, false, extentA_, extentB_, offsetA_, offsetB_, columns_);
    if (!fits) misfit_.store(true, std::memory_order_relaxed);
    // Counts the whole batch even after a misfit, so the count shows a filled grid only together
    // with the flag.
    placed_.fetch_add(static_cast<long long>(rows.size()), std::memory_order_relaxed);
}

void addEpipolarRecords(ExportOutputs &outputs, MappedBytes &epipolar)
{
    outputs.epi.addMemory(epipolar, writeRecords<epipolarCsvTable>);
}

IndexRanges frameIndexRanges(const quelm::format::Bytes &settings)
{
    IndexRanges out;
    out.samplesPerSide = epiSamplesPerSide;
    ControlStore controls;
    (void)applySettings(quelm::format::SettingsDocument(settings), controls);
    // Each range is tried on its own, so a failure in one leaves its initial values and does not
    // lose the other. Exceptions from reading or applying the settings above are not caught here.
    try {
        if (const auto dots = planeDotCounts(controls)) std::tie(out.across, out.down) = *dots;
    } catch (const std::exception &) {
    }
    try {
        out.planesPerSide = epipolarPlanesPerSide(epipolarSpacing(controls));
    } catch (const std::exception &) {
    }
    return out;
}
