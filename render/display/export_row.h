#pragma once

#include "model/vector3.h"

#include <QList>
#include <QString>
#include <array>
#include <string>
#include <string_view>

// One row of the ".pla" or ".epi" file: four angles in degrees written with "##.000", two blanks
// after the first, three after the second and the third, nothing before or after.
QString exportRow(double a, double b, double c, double d);

// Four angles in degrees: the left eye's horizontal and vertical, then the right eye's; vertical
// positive upwards.
using RowAngles = std::array<double, 4>;

// The same row after the end of `out` as UTF-8, with the separator given as UTF-8, for files of
// many rows.
void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator);

// A row as the repaint builds it: the numbers its text is written from, so that other formats can
// give the same rows at full precision, and the text is made only where it is written.
struct ExportRow {
    QString text() const { return exportRow(fields[0], fields[1], fields[2], fields[3]); }
    RowAngles fields{}; // the four numbers of the text, before "##.000" rounds them
    RowAngles exact{};  // the same angles unrounded; a ".pla" row's left-eye fields come from a pixel
    // ".pla": the dot's column i and row j. ".epi": sample i (-30 … 30) of epipolar plane j.
    int i = 0;
    int j = 0;
    Vector3 position{}; // ".pla" only: the dot in the head frame, centimetres
};
using ExportRows = QList<ExportRow>;

// The ".pla" row of dot (i, j) at position.
ExportRow planeRow(int i, int j, Vector3 position, const RowAngles &fields, const RowAngles &exact);

// The ".epi" row of sample i of plane j; its fields are exact.
ExportRow epipolarRow(int i, int j, const RowAngles &fields);
