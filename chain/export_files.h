#pragma once

#include "render/display/export_row.h"

#include <QString>

// Writes the rows' texts, each followed by CR LF, replacing the file whole (format/replace_file.h).
void saveRows(const QString &path, const ExportRows &rows);
