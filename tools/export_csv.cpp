#include "tools/export_csv.h"

#include <charconv>
#include <string>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// The angle columns that both files share after their own: exact angles, then left minus right.
constexpr const char *angleColumns = "left_h,left_v,right_h,right_v,disparity_h,disparity_v";

template <class T> void number(std::string &out, T value)
{
    char digits[32];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(r.ptr - digits));
}

// A comma, then the field: every field but the first of a row.
template <class T> void field(std::string &out, T value)
{
    out += ',';
    number(out, value);
}

void restOfRow(std::string &out, const ExportRow &row)
{
    for (double v : row.fields) field(out, v);
    for (double v : row.exact) field(out, v);
    field(out, row.exact[0] - row.exact[2]);
    field(out, row.exact[1] - row.exact[3]);
    out += "\r\n";
}

const std::string planeHeader =
    std::string("i,j,x_cm,y_cm,z_cm,pla_left_h,pla_left_v,pla_right_h,pla_right_v,") + angleColumns + "\r\n";
const std::string epipolarHeader =
    std::string("plane,sample,epi_left_h,epi_left_v,epi_right_h,epi_right_v,") + angleColumns + "\r\n";

void planeCsvRow(std::string &out, const ExportRow &row)
{
    number(out, row.i);
    field(out, row.j);
    field(out, row.position.x);
    field(out, row.position.y);
    field(out, row.position.z);
    restOfRow(out, row);
}

void epipolarCsvRow(std::string &out, const ExportRow &row)
{
    number(out, row.j);
    field(out, row.i);
    restOfRow(out, row);
}

} // namespace

void addExportCsv(ExportOutputs &outputs, const QString &base)
{
    outputs.pla.addFile(base + QLatin1String("-plane.csv"), planeHeader, planeCsvRow);
    outputs.epi.addFile(base + QLatin1String("-epipolar.csv"), epipolarHeader, epipolarCsvRow);
}
