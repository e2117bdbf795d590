#pragma once

#include "render/display/export_row.h"

#include <QString>
#include <functional>
#include <string>
#include <string_view>

// Writes `header`, then each row as `row` appends it to a block of text, replacing the file whole
// (format/replace_file.h). Blocks are written as they fill, so the text of all rows is never held
// at once.
void writeRows(const QString &path, std::string_view header, const ExportRows &rows,
               const std::function<void(std::string &out, const ExportRow &row)> &row);

// Writes the rows' texts, each followed by CR LF.
void saveRows(const QString &path, const ExportRows &rows);
