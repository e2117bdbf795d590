#include "chain/export_csv.h"

#include "format/double_bits.h"
#include "format/shortest_number.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

namespace {

constexpr bool isIndex(const CsvColumn &column)
{
    return column.value == CsvValue::I || column.value == CsvValue::J;
}

// A column's number in the row before, and where its text stands in the file's text. Many columns
// keep their number from one row to the next (the dots of one column of the plane share x, a
// frontal plane's dots their depth, neighbouring dots the pixel column they fall on), and the same
// bits give the same text, which is then copied from the row before rather than made again.
struct LastNumber {
    std::uint64_t bits = 0;
    std::size_t offset = 0;
    std::size_t size = 0; // none yet
};

// The columns of a table that the writer follows by their position: the doubles' last numbers
// (the indices' texts are as quick to make as to copy), and the fields, whose text an exact angle
// of the same bits copies (the right eye's are their own fields, an epipolar sample's all four,
// and in Helmholtz coordinates both eyes share their elevation).
template <const auto &table> struct Layout {
    static constexpr std::size_t columns = table.size();
    // A column's place among the doubles, or among the fields.
    static constexpr std::array<std::size_t, columns> places(bool ofFields)
    {
        std::array<std::size_t, columns> out{};
        std::size_t n = 0;
        for (std::size_t c = 0; c < columns; ++c)
            out[c] = (ofFields ? table[c].value == CsvValue::Field : !isIndex(table[c])) ? n++ : columns;
        return out;
    }
    static constexpr std::array<std::size_t, columns> numberPlace = places(false);
    static constexpr std::array<std::size_t, columns> fieldPlace = places(true);
    static constexpr std::size_t count(const std::array<std::size_t, columns> &place)
    {
        std::size_t n = 0;
        for (const std::size_t s : place) n += s != columns;
        return n;
    }
    static constexpr std::size_t numbers = count(numberPlace);
    static constexpr std::size_t fields = count(fieldPlace);

    // The fields before column c that an exact angle there may be a copy of, by their places: the
    // field of its own angle first, which is the one it is most often, then the others in order.
    struct Sources {
        std::array<std::size_t, columns> places{};
        std::size_t size = 0;
    };
    static constexpr Sources sources(std::size_t c)
    {
        Sources out;
        if (table[c].value != CsvValue::Exact) return out;
        for (const bool own : {true, false})
            for (std::size_t f = 0; f < c; ++f)
                if (table[f].value == CsvValue::Field && (table[f].k == table[c].k) == own)
                    out.places[out.size++] = fieldPlace[f];
        return out;
    }

    // A copy from the row before reads a whole field's room from where the same column stood,
    // which must end before the text it goes to: a row of single digits is long enough.
    static_assert(2 * columns + 1 >= maxShortestBytes, "a row may be shorter than a field");
};

// One row is written straight into the file's text: a field is at most 24 characters and its
// comma, then the row's CR LF and the last number's shortestRoom.
template <const auto &table> class Row {
    using L = Layout<table>;

  public:
    using LastNumbers = std::array<LastNumber, L::numbers>;
    static constexpr std::size_t maxBytes = L::columns * (maxShortestBytes + 1) + 2 + shortestRoom;

    Row(RowText &text, LastNumbers &last)
        : text_(text), last_(last), end_(text.room(maxBytes)), limit_(end_ + maxBytes)
    {
    }

    void write(const ExportRow &row)
    {
        [&]<std::size_t... c>(std::index_sequence<c...>)
        {
            (column<c>(row), ...);
        }
        (std::make_index_sequence<L::columns>{});
        *end_++ = '\r';
        *end_++ = '\n';
        text_.wrote(end_);
    }

  private:
    template <std::size_t c> void column(const ExportRow &row)
    {
        if constexpr (c > 0) *end_++ = ',';
        if constexpr (isIndex(table[c])) {
            end_ = std::to_chars(end_, limit_, table[c].value == CsvValue::I ? row.i : row.j).ptr;
        } else {
            const double value = csvValue(table[c], row);
            const auto bits = format::bitsOf(value);
            constexpr auto sources = L::sources(c);
            for (std::size_t s = 0; s < sources.size; ++s) {
                const Field &field = fields_[sources.places[s]];
                if (field.bits == bits) return again(field);
            }
            constexpr std::size_t f = L::fieldPlace[c];
            if constexpr (f != L::columns) fields_[f] = {bits, end_, nullptr};
            number(value, bits, last_[L::numberPlace[c]]);
            if constexpr (f != L::columns) fields_[f].to = end_;
        }
    }

    void number(double value, std::uint64_t bits, LastNumber &last)
    {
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

    // A field of this row, and where its text stands.
    struct Field {
        std::uint64_t bits;
        const char *from;
        const char *to;
    };

    void again(const Field &field)
    {
        // A field is at most maxShortestBytes: read whole before it is written (it may be the one
        // just before), the bytes past it written over by what follows.
        std::array<char, maxShortestBytes> text;
        std::memcpy(text.data(), field.from, text.size());
        std::memcpy(end_, text.data(), text.size());
        end_ += field.to - field.from;
    }

    RowText &text_;
    LastNumbers &last_;
    std::array<Field, L::fields> fields_;
    char *end_;
    char *limit_;
};

template <const auto &table> void csvRows(RowText &text, std::span<const ExportRow> rows)
{
    typename Row<table>::LastNumbers last;
    for (const ExportRow &row : rows) Row<table>(text, last).write(row);
}

template <const auto &table> std::string header()
{
    std::string out;
    for (const CsvColumn &column : table) {
        if (!out.empty()) out += ',';
        out += column.name;
    }
    return out + "\r\n";
}

template <const auto &table> std::array<double, table.size()> csvValues(const ExportRow &row)
{
    return [&]<std::size_t... c>(std::index_sequence<c...>)
    {
        return std::array<double, table.size()>{csvValue(table[c], row)...};
    }
    (std::make_index_sequence<table.size()>{});
}

} // namespace

void addExportCsv(ExportOutputs &outputs, const OpenTarget &open, const std::string &base)
{
    outputs.pla.addFile(open, base + "-plane.csv", header<planeCsvTable>(), csvRows<planeCsvTable>);
    outputs.epi.addFile(open, base + "-epipolar.csv", header<epipolarCsvTable>(), csvRows<epipolarCsvTable>);
}

std::array<double, planeCsvTable.size()> planeCsvValues(const ExportRow &row)
{
    return csvValues<planeCsvTable>(row);
}

std::array<double, epipolarCsvTable.size()> epipolarCsvValues(const ExportRow &row)
{
    return csvValues<epipolarCsvTable>(row);
}

} // namespace quelm::chain
