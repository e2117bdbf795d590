#include "tools/export_csv.h"

#include "format/shortest_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <span>
#include <string>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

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

template <std::size_t N> std::string header(const std::array<const char *, N> &columns)
{
    std::string out;
    for (const char *name : columns) {
        if (!out.empty()) out += ',';
        out += name;
    }
    return out + "\r\n";
}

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

// The ten values after a row's own columns, in restOfRow's order.
void restOfValues(std::span<double, 10> out, const ExportRow &row)
{
    std::copy(row.fields.begin(), row.fields.end(), out.begin());
    std::copy(row.exact.begin(), row.exact.end(), out.begin() + 4);
    out[8] = row.exact[0] - row.exact[2];
    out[9] = row.exact[1] - row.exact[3];
}

} // namespace

void addExportCsv(ExportOutputs &outputs, const QString &base)
{
    outputs.pla.addFile(base + QLatin1String("-plane.csv"), header(planeCsvColumns), planeCsvRow);
    outputs.epi.addFile(base + QLatin1String("-epipolar.csv"), header(epipolarCsvColumns), epipolarCsvRow);
}

std::array<double, planeCsvColumns.size()> planeCsvValues(const ExportRow &row)
{
    std::array<double, planeCsvColumns.size()> out;
    out[0] = row.i;
    out[1] = row.j;
    out[2] = row.position.x;
    out[3] = row.position.y;
    out[4] = row.position.z;
    restOfValues(std::span(out).subspan<5>(), row);
    return out;
}

std::array<double, epipolarCsvColumns.size()> epipolarCsvValues(const ExportRow &row)
{
    std::array<double, epipolarCsvColumns.size()> out;
    out[0] = row.j;
    out[1] = row.i;
    restOfValues(std::span(out).subspan<2>(), row);
    return out;
}
