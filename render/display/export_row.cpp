#include "render/display/export_row.h"

#include "format/number_format.h"

void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator)
{
    appendExportNumber(out, fields[0], separator);
    out += "  ";
    appendExportNumber(out, fields[1], separator);
    out += "   ";
    appendExportNumber(out, fields[2], separator);
    out += "   ";
    appendExportNumber(out, fields[3], separator);
}

QString exportRow(double a, double b, double c, double d)
{
    std::string out;
    appendExportRow(out, {a, b, c, d}, QString(decimalSeparator()).toStdString());
    return QString::fromStdString(out);
}

ExportRow planeRow(int i, int j, Vector3 position, const RowAngles &fields, const RowAngles &exact)
{
    return {fields, exact, i, j, position};
}

ExportRow epipolarRow(int i, int j, const RowAngles &fields)
{
    return {fields, fields, i, j, {}};
}
