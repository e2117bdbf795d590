#pragma once

#include "render/display/export_row.h"

#include <QString>

// An export's rows for programs to read, as BASE-plane.csv and BASE-epipolar.csv: comma-separated,
// a header row, CR LF after every row (RFC 4180). Numbers always have a point, whatever the
// locale, and the fewest digits that read back as the same double. Each file is replaced whole;
// both are attempted, and a failure throws one FileError naming every file that could not be
// written.
void writeExportCsv(const QString &base, const ExportRows &plaLines, const ExportRows &epiLines);
