#include "render/display/export_row.h"

#include "format/number_format.h"

namespace quelm::render {

using namespace quelm::format;
using namespace quelm::model;

QString exportRow(double a, double b, double c, double d)
{
    return formatFloat("##.000", a) + QStringLiteral("  ") + formatFloat("##.000", b) +
           QStringLiteral("   ") + formatFloat("##.000", c) + QStringLiteral("   ") +
           formatFloat("##.000", d);
}

ExportRow planeRow(int i, int j, Vector3 position, const RowAngles &fields, const RowAngles &exact)
{
    return {exportRow(fields[0], fields[1], fields[2], fields[3]), fields, exact, i, j, position};
}

ExportRow epipolarRow(int i, int j, const RowAngles &fields)
{
    return {exportRow(fields[0], fields[1], fields[2], fields[3]), fields, fields, i, j, {}};
}

} // namespace quelm::render
