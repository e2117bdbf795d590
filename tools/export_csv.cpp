#include "tools/export_csv.h"

#include "format/shortest_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// The angle columns that both files share after their own: exact angles, then left minus right.
constexpr const char *angleColumns = "left_h,left_v,right_h,right_v,disparity_h,disparity_v";

// One row is made in a buffer of its own and appended whole: a field is at most 24 characters
// and its comma, a row 15 fields and its CR LF, and the last number's shortestRoom.
class Row {
  public:
    void number(int value) { end_ = std::to_chars(end_, text_ + sizeof text_, value).ptr; }
    void number(double value) { end_ = writeShortest(end_, value); }
    // A comma, then the field: every field but the first of a row.
    template <class T> void field(T value)
    {
        *end_++ = ',';
        number(value);
    }
    // Where the next field starts, and a field written before written again.
    char *position() const { return end_; }
    void again(const char *from, const char *to)
    {
        *end_++ = ',';
        end_ = std::copy(from, to, end_);
    }
    void end(std::string &out)
    {
        *end_++ = '\r';
        *end_++ = '\n';
        out.append(text_, static_cast<std::size_t>(end_ - text_));
    }

  private:
    char text_[512];
    char *end_ = text_;
};

void restOfRow(Row &out, const ExportRow &row, std::string &text)
{
    // Where an exact angle is its field's (the right eye's, an epipolar sample's), the same bits
    // give the same text, which is copied rather than made again.
    std::array<const char *, 5> starts;
    for (std::size_t k = 0; k < 4; ++k) {
        starts[k] = out.position() + 1;
        out.field(row.fields[k]);
    }
    starts[4] = out.position();
    for (std::size_t k = 0; k < 4; ++k) {
        if (std::bit_cast<std::uint64_t>(row.exact[k]) == std::bit_cast<std::uint64_t>(row.fields[k]))
            out.again(starts[k], starts[k + 1] - (k < 3 ? 1 : 0));
        else
            out.field(row.exact[k]);
    }
    out.field(row.exact[0] - row.exact[2]);
    out.field(row.exact[1] - row.exact[3]);
    out.end(text);
}

const std::string planeHeader =
    std::string("i,j,x_cm,y_cm,z_cm,pla_left_h,pla_left_v,pla_right_h,pla_right_v,") + angleColumns + "\r\n";
const std::string epipolarHeader =
    std::string("plane,sample,epi_left_h,epi_left_v,epi_right_h,epi_right_v,") + angleColumns + "\r\n";

void planeCsvRow(std::string &text, const ExportRow &row)
{
    Row out;
    out.number(row.i);
    out.field(row.j);
    out.field(row.position.x);
    out.field(row.position.y);
    out.field(row.position.z);
    restOfRow(out, row, text);
}

void epipolarCsvRow(std::string &text, const ExportRow &row)
{
    Row out;
    out.number(row.j);
    out.field(row.i);
    restOfRow(out, row, text);
}

} // namespace

void addExportCsv(ExportOutputs &outputs, const QString &base)
{
    outputs.pla.addFile(base + QLatin1String("-plane.csv"), planeHeader, planeCsvRow);
    outputs.epi.addFile(base + QLatin1String("-epipolar.csv"), epipolarHeader, epipolarCsvRow);
}
