#include "render/display/export_row.h"

#include "format/number_format.h"

QString exportRow(double a, double b, double c, double d)
{
    return formatFloat("##.000", a) + QStringLiteral("  ") + formatFloat("##.000", b) +
           QStringLiteral("   ") + formatFloat("##.000", c) + QStringLiteral("   ") +
           formatFloat("##.000", d);
}
