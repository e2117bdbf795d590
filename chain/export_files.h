#pragma once

#include "render/display/export_row.h"

#include <QString>
#include <QStringList>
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

// The two files one export writes for a base name: BASE.pla, then BASE.epi.
QStringList exportFileNames(const QString &base);

// The base name for a name typed in the save dialog. Users often type the name of one of the two
// files they mean ("run.pla"), so one ".pla" or ".epi" at its end, exactly so, is dropped; any
// other ending stays part of the base ("data.txt" gives data.txt.pla), as does the whole name
// when nothing would be left of it.
QString exportBaseName(const QString &typed);

// What the save dialog makes of a typed name: the base, and those of its two files that exist
// already, which the user is asked about once before both are written.
struct ExportChoice {
    QString base;
    QStringList existing;
};
ExportChoice chooseExport(const QString &typed, const std::function<bool(const QString &path)> &exists);
