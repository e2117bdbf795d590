#pragma once

#include "chain/export_files.h"
#include "format/text_target.h"
#include "render/display/export_row.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quelm::chain {

// An export's rows for programs to read, as BASE-plane.csv and BASE-epipolar.csv: comma-separated,
// a header row, CR LF after every row (RFC 4180). Numbers always have a point, whatever the
// locale, and the fewest digits that read back as the same double. The files are added to the
// export's outputs, which write them as the rows come and replace each whole at their commit.
void addExportCsv(ExportOutputs &outputs, const format::OpenTarget &open, const std::string &base);

// What of a row a column holds; `k` picks which one. The indices are whole numbers, written as
// such; the position is in centimetres (x, y, z: k 0 to 2), the angles in degrees (the left eye's
// horizontal and vertical, then the right eye's: k 0 to 3), a field as the row's ".pla" or ".epi"
// text has it before rounding, and a disparity the left eye's exact angle minus the right eye's
// (horizontal, vertical: k 0 and 1).
enum class CsvValue : std::uint8_t { I, J, Position, Field, Exact, Disparity };

struct CsvColumn {
    const char *name; // in the header row
    CsvValue value;
    int k = 0;
};

// Each table's columns, in their order: the header row, each row's text and its values are all
// made from these, so that a column is added here alone.
inline constexpr auto planeCsvTable = std::to_array<CsvColumn>({
    {"i", CsvValue::I}, // the dot's column and row
    {"j", CsvValue::J},
    {"x_cm", CsvValue::Position, 0}, // the dot in the head frame
    {"y_cm", CsvValue::Position, 1},
    {"z_cm", CsvValue::Position, 2},
    {"pla_left_h", CsvValue::Field, 0},
    {"pla_left_v", CsvValue::Field, 1},
    {"pla_right_h", CsvValue::Field, 2},
    {"pla_right_v", CsvValue::Field, 3},
    {"left_h", CsvValue::Exact, 0},
    {"left_v", CsvValue::Exact, 1},
    {"right_h", CsvValue::Exact, 2},
    {"right_v", CsvValue::Exact, 3},
    {"disparity_h", CsvValue::Disparity, 0},
    {"disparity_v", CsvValue::Disparity, 1},
});
inline constexpr auto epipolarCsvTable = std::to_array<CsvColumn>({
    {"plane", CsvValue::J}, // the epipolar plane and the sample
    {"sample", CsvValue::I},
    {"epi_left_h", CsvValue::Field, 0},
    {"epi_left_v", CsvValue::Field, 1},
    {"epi_right_h", CsvValue::Field, 2},
    {"epi_right_v", CsvValue::Field, 3},
    {"left_h", CsvValue::Exact, 0},
    {"left_v", CsvValue::Exact, 1},
    {"right_h", CsvValue::Exact, 2},
    {"right_v", CsvValue::Exact, 3},
    {"disparity_h", CsvValue::Disparity, 0},
    {"disparity_v", CsvValue::Disparity, 1},
});

// A column's value in a row, as a double (the indices exactly).
inline double csvValue(const CsvColumn &column, const render::ExportRow &row)
{
    switch (column.value) {
    case CsvValue::I:
        return row.i;
    case CsvValue::J:
        return row.j;
    case CsvValue::Position:
        return column.k == 0 ? row.position.x : column.k == 1 ? row.position.y : row.position.z;
    case CsvValue::Field:
        return row.fields[column.k];
    case CsvValue::Exact:
        return row.exact[column.k];
    case CsvValue::Disparity:
        return row.exact[column.k] - row.exact[column.k + 2];
    }
    return 0.0;
}

template <std::size_t N> constexpr std::array<const char *, N> csvNames(const std::array<CsvColumn, N> &table)
{
    std::array<const char *, N> names{};
    for (std::size_t c = 0; c < N; ++c) names[c] = table[c].name;
    return names;
}

// The tables' header rows' names, in their order.
inline constexpr auto planeCsvColumns = csvNames(planeCsvTable);
inline constexpr auto epipolarCsvColumns = csvNames(epipolarCsvTable);

// A row's values in its table's columns, for programs that take the numbers rather than their
// text.
std::array<double, planeCsvTable.size()> planeCsvValues(const render::ExportRow &row);
std::array<double, epipolarCsvTable.size()> epipolarCsvValues(const render::ExportRow &row);

} // namespace quelm::chain
