#include "tools/export_csv.h"

#include "format/file_error.h"
#include "format/replace_file.h"

#include <QStringList>
#include <charconv>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

namespace {

// The angle columns that both files share after their own: exact angles, then left minus right.
constexpr const char *angleColumns = "left_h,left_v,right_h,right_v,disparity_h,disparity_v";

void number(QByteArray &out, double value)
{
    char digits[32];
    const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, r.ptr - digits);
}

void number(QByteArray &out, int value)
{
    out.append(QByteArray::number(value));
}

// A comma, then the field: every field but the first of a row.
template <class T> void field(QByteArray &out, T value)
{
    out.append(',');
    number(out, value);
}

void restOfRow(QByteArray &out, const ExportRow &row)
{
    for (double v : row.fields) field(out, v);
    for (double v : row.exact) field(out, v);
    field(out, row.exact[0] - row.exact[2]);
    field(out, row.exact[1] - row.exact[3]);
    out.append("\r\n");
}

} // namespace

QByteArray planeCsv(const ExportRows &plaLines)
{
    QByteArray out = QByteArray("i,j,x_cm,y_cm,z_cm,pla_left_h,pla_left_v,pla_right_h,pla_right_v,") +
                     angleColumns + "\r\n";
    for (const ExportRow &row : plaLines) {
        number(out, row.i);
        field(out, row.j);
        field(out, row.position.x);
        field(out, row.position.y);
        field(out, row.position.z);
        restOfRow(out, row);
    }
    return out;
}

QByteArray epipolarCsv(const ExportRows &epiLines)
{
    QByteArray out =
        QByteArray("plane,sample,epi_left_h,epi_left_v,epi_right_h,epi_right_v,") + angleColumns + "\r\n";
    for (const ExportRow &row : epiLines) {
        number(out, row.j);
        field(out, row.i);
        restOfRow(out, row);
    }
    return out;
}

void writeExportCsv(const QString &base, const ExportRows &plaLines, const ExportRows &epiLines)
{
    QStringList failures;
    for (const auto &[suffix, bytes] :
         {std::pair{"-plane.csv", planeCsv(plaLines)}, std::pair{"-epipolar.csv", epipolarCsv(epiLines)}}) {
        try {
            replaceFile(base + QLatin1String(suffix), bytes);
        } catch (const FileError &e) {
            failures << QString::fromStdString(e.what());
        }
    }
    if (!failures.isEmpty()) throw FileError(failures.join('\n'));
}
