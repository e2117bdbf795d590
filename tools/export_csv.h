#pragma once

#include "chain/export_files.h"

#include <QString>

// An export's rows for programs to read, as BASE-plane.csv and BASE-epipolar.csv: comma-separated,
// a header row, CR LF after every row (RFC 4180). Numbers always have a point, whatever the
// locale, and the fewest digits that read back as the same double. The files are added to the
// export's outputs, which write them as the rows come and replace each whole at their commit.
void addExportCsv(quelm::chain::ExportOutputs &outputs, const QString &base);
