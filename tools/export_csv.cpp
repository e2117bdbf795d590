#include "tools/export_csv.h"

#include "format/shortest_number.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// A column's number in the row before, and where its text stands in the file's text. Many columns
// keep their number from one row to the next (the dots of one column of the plane share x, a
// frontal plane's dots their depth, neighbouring dots the pixel column they fall on), and the same
// bits give the same text, which is then copied from the row before rather than made again. A
// row is longer than any field, so the copy never reaches into the text it is made from.
struct LastNumber {
    std::uint64_t bits = 0;
    std::size_t offset = 0;
    std::size_t size = 0; // none yet
};

// The last numbers of a file's double columns, for a run of its rows in one text.
using LastNumbers = std::array<LastNumber, 13>;

// One row is written straight into the file's text: a field is at most 24 characters and its
// comma, a row 15 fields and its CR LF, and the last number's shortestRoom.
class Row {
  public:
    static constexpr std::size_t maxBytes = 15 * (maxShortestBytes + 1) + 2 + shortestRoom;
    Row(RowText &text, LastNumbers &last)
        : text_(text), last_(last), end_(text.room(maxBytes)), limit_(end_ + maxBytes)
    {
    }
    void number(int value) { end_ = std::to_chars(end_, limit_, value).ptr; }
    void number(double value)
    {
        LastNumber &last = last_[column_++];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const std::size_t offset = static_cast<std::size_t>(end_ - text_.data());
        if (bits == last.bits && last.size != 0) {
            // Whole words: the bytes past the field are written over by what follows.
            std::memcpy(end_, text_.data() + last.offset, maxShortestBytes);
            end_ += last.size;
        } else {
            end_ = writeShortest(end_, value);
            last.bits = bits;
            last.size = static_cast<std::size_t>(end_ - text_.data()) - offset;
        }
        last.offset = offset;
    }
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
        ++column_;
        *end_++ = ',';
        // A field is at most maxShortestBytes: read whole before it is written (it may be the one
        // just before), the bytes past it written over by what follows.
        std::array<char, maxShortestBytes> field;
        std::memcpy(field.data(), from, field.size());
        std::memcpy(end_, field.data(), field.size());
        end_ += to - from;
    }
    void end()
    {
        *end_++ = '\r';
        *end_++ = '\n';
        text_.wrote(end_);
    }

  private:
    RowText &text_;
    LastNumbers &last_;
    std::size_t column_ = 0;
    char *end_;
    char *limit_;
};

void restOfRow(Row &out, const ExportRow &row)
{
    // Where an exact angle is one of the row's fields (the right eye's are their own fields, an
    // epipolar sample's all four, and in Helmholtz coordinates both eyes share their elevation),
    // the same bits give the same text, which is copied rather than made again.
    std::array<const char *, 5> starts;
    std::array<std::uint64_t, 4> fieldBits;
    for (std::size_t k = 0; k < 4; ++k) {
        starts[k] = out.position() + 1;
        fieldBits[k] = std::bit_cast<std::uint64_t>(row.fields[k]);
        out.field(row.fields[k]);
    }
    starts[4] = out.position();
    for (std::size_t k = 0; k < 4; ++k) {
        const auto bits = std::bit_cast<std::uint64_t>(row.exact[k]);
        // Its own field first, which is the one it is most often.
        std::size_t same = fieldBits[k] == bits ? k : 4;
        for (std::size_t m = 0; m < 4 && same == 4; ++m)
            if (fieldBits[m] == bits) same = m;
        if (same < 4)
            out.again(starts[same], starts[same + 1] - (same < 3 ? 1 : 0));
        else
            out.field(row.exact[k]);
    }
    out.field(row.exact[0] - row.exact[2]);
    out.field(row.exact[1] - row.exact[3]);
    out.end();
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

void planeCsvRows(RowText &text, std::span<const ExportRow> rows)
{
    LastNumbers last;
    for (const ExportRow &row : rows) {
        Row out(text, last);
        out.number(row.i);
        out.field(row.j);
        out.field(row.position.x);
        out.field(row.position.y);
        out.field(row.position.z);
        restOfRow(out, row);
    }
}

void epipolarCsvRows(RowText &text, std::span<const ExportRow> rows)
{
    LastNumbers last;
    for (const ExportRow &row : rows) {
        Row out(text, last);
        out.number(row.j);
        out.field(row.i);
        restOfRow(out, row);
    }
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
    outputs.pla.addFile(base + QLatin1String("-plane.csv"), header(planeCsvColumns), planeCsvRows);
    outputs.epi.addFile(base + QLatin1String("-epipolar.csv"), header(epipolarCsvColumns), epipolarCsvRows);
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
