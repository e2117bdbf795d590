#pragma once

#include "chain/export_files.h"
#include "render/display/export_row.h"

#include <QString>
#include <array>

// An export's rows for programs to read, as BASE-plane.csv and BASE-epipolar.csv: comma-separated,
// a header row, CR LF after every row (RFC 4180). Numbers always have a point, whatever the
// locale, and the fewest digits that read back as the same double. The files are added to the
// export's outputs, which write them as the rows come and replace each whole at their commit.
void addExportCsv(quelm::chain::ExportOutputs &outputs, const QString &base);

// The tables' columns, in their order (the header rows' names): the row's two indices (the dot's
// column and row; the epipolar plane and the sample), the dot in the head frame, the row's four
// angles as its ".pla" or ".epi" text has them before rounding, the four exact angles, and the
// left eye's minus the right eye's.
inline constexpr std::array<const char *, 15> planeCsvColumns{
    "i",           "j",      "x_cm",   "y_cm",    "z_cm",    "pla_left_h",  "pla_left_v", "pla_right_h",
    "pla_right_v", "left_h", "left_v", "right_h", "right_v", "disparity_h", "disparity_v"};
inline constexpr std::array<const char *, 12> epipolarCsvColumns{
    "plane",  "sample", "epi_left_h", "epi_left_v", "epi_right_h", "epi_right_v",
    "left_h", "left_v", "right_h",    "right_v",    "disparity_h", "disparity_v"};

// A row's values in its table's columns, each as a double (the indices exactly), for programs
// that take the numbers rather than their text.
std::array<double, planeCsvColumns.size()> planeCsvValues(const quelm::render::ExportRow &row);
std::array<double, epipolarCsvColumns.size()> epipolarCsvValues(const quelm::render::ExportRow &row);
