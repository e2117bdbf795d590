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
    if (size > capacity_ - size_) grow(size_ + size);
    std::memcpy(data_ + size_, data, size);
    size_ += size;
}

void MappedBytes::grow(std::size_t needed)
{
    // Doubling keeps the moves few; the pages not yet written take no memory.
    const std::size_t capacity = pageRounded(std::max({needed, 2 * capacity_, std::size_t{1} << 20}));
    void *p = data_ ? mremap(data_, capacity_, capacity, MREMAP_MAYMOVE)
                    : mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    data_ = static_cast<char *>(p);
    capacity_ = capacity;
}

MappedBytes::Mapping MappedBytes::release()
{
    const Mapping mapping{data_, size_, capacity_};
    data_ = nullptr;
    size_ = capacity_ = 0;
    return mapping;
}

void MappedBytes::freeMapped(const Mapping &mapping)
{
    if (mapping.data) munmap(mapping.data, mapping.capacity);
}

GridRows::GridRows(Table table, long long extentA, long long extentB, long long offsetA, long long offsetB,
                   std::vector<ColumnTarget> columns)
    : table_(table), extentA_(extentA), extentB_(extentB), offsetA_(offsetA), offsetB_(offsetB),
      columns_(std::move(columns))
{
    const std::size_t count = table == Table::Plane ? planeCsvTable.size() : epipolarCsvTable.size();
    if (columns_.size() != count)
        throw std::invalid_argument("a grid of rows needs a target for every column");
}

namespace {

// A column's value, the column known when compiling, so that the loop over a row's columns is
// unrolled into plain loads and stores.
template <auto &table, std::size_t c> void putColumn(const ExportRow &row, char *at)
{
    constexpr CsvColumn column = table[c];
    if constexpr (column.value == CsvValue::I || column.value == CsvValue::J) {
        const std::int64_t index = column.value == CsvValue::I ? row.i : row.j;
        std::memcpy(at, &index, 8);
    } else {
        const double value = csvValue(column, row);
        std::memcpy(at, &value, 8);
    }
}

template <auto &table, std::size_t... c>
void putRow(const ExportRow &row, long long a, long long b, const ColumnTarget *targets,
            std::index_sequence<c...>)
{
    ((targets[c].data
          ? putColumn<table, c>(row, targets[c].data + a * targets[c].strideA + b * targets[c].strideB)
          : void()),
     ...);
}

template <auto &table>
bool placeRows(std::span<const ExportRow> rows, bool plane, long long extentA, long long extentB,
               long long offsetA, long long offsetB, const std::vector<ColumnTarget> &columns)
{
    for (const ExportRow &row : rows) {
        const long long a = (plane ? row.i : row.j) + offsetA;
        const long long b = (plane ? row.j : row.i) + offsetB;
        if (a < 0 || a >= extentA || b < 0 || b >= extentB) return false;
        putRow<table>(row, a, b, columns.data(), std::make_index_sequence<table.size()>());
    }
    return true;
}

} // namespace

void GridRows::place(std::span<const ExportRow> rows)
{
    const bool fits =
        table_ == Table::Plane
            ? placeRows<planeCsvTable>(rows, true, extentA_, extentB_, offsetA_, offsetB_, columns_)
            : placeRows<epipolarCsvTable>(rows, false, extentA_, extentB_, offsetA_, offsetB_, columns_);
    if (!fits) misfit_.store(true, std::memory_order_relaxed);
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
