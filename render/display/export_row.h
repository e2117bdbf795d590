#pragma once

#include "format/number_format.h"
#include "model/vector3.h"

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::render {

// One row of the ".pla" or ".epi" file: four angles in degrees written with "##.000", two blanks
// after the first, three after the second and the third, nothing before or after. With a point.
std::string exportRow(double a, double b, double c, double d);

// Four angles in degrees: the left eye's horizontal and vertical, then the right eye's; vertical
// positive upwards.
using RowAngles = std::array<double, 4>;

// The same row after the end of `out` as UTF-8, with the separator given as UTF-8, for files of
// many rows.
void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator);

// The same into a buffer of at least maxExportRowBytes, for fields below 10^12 and a separator of
// at most format::maxSeparatorBytes; gives the end of the text, or null for any other row, which
// only appendExportRow writes. The bytes of the buffer after the text are left undefined.
constexpr std::size_t maxExportRowBytes = 4 * format::maxExportNumberBytes + 8;
char *writeExportRow(char *out, const RowAngles &fields, std::string_view separator);

// The text of many rows, made where it stays: room() gives at least that many bytes after its
// end, not cleared, which a row is written into directly, and wrote() takes the end of what was
// written there. The memory is kept when it is cleared, for the next rows.
class RowText {
  public:
    char *room(std::size_t bytes)
    {
        if (capacity_ - size_ < bytes) grow(bytes);
        return data_.get() + size_;
    }
    void wrote(const char *end) { size_ = static_cast<std::size_t>(end - data_.get()); }
    void append(std::string_view text);
    void clear() { size_ = 0; }
    const char *data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

  private:
    void grow(std::size_t bytes);
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A row as the repaint builds it: the numbers its text is written from, so that other formats can
// give the same rows at full precision, and the text is made only where it is written.
struct ExportRow {
    std::string text() const { return exportRow(fields[0], fields[1], fields[2], fields[3]); }
    RowAngles fields{}; // the four numbers of the text, before "##.000" rounds them
    RowAngles exact{};  // the same angles unrounded; a ".pla" row's left-eye fields come from a pixel
    // ".pla": the dot's column i and row j. ".epi": sample i (-30 … 30) of epipolar plane j.
    int i = 0;
    int j = 0;
    model::Vector3 position{}; // ".pla" only: the dot in the head frame, centimetres
};
using ExportRows = std::vector<ExportRow>;

// Where the rows of an export go as a stage makes them: a block at a time, in the files' order.
// format() turns rows into what the sink takes (the texts of its files, one each, or the rows
// themselves), after what the block holds already; it may run on any thread, for blocks in any
// order. put() hands a block over on the stage's thread, in order, and does not throw: what a
// sink cannot write it keeps to report later, so that a full disk never stops the picture.
class RowSink {
  public:
    struct Block {
        std::vector<RowText> texts;
        std::vector<ExportRow> rows;
    };
    virtual ~RowSink() = default;
    virtual void format(std::span<const ExportRow> rows, Block &block) const = 0;
    virtual void put(Block &block) = 0;
};

// The blocks of one stage's rows on their way to a sink: made on any thread of the pool, in any
// order, and handed to the sink in order as soon as they can be, by whichever thread finishes the
// block that is next (one at a time), so that the writing never waits for a thread busy with
// other work. `ahead` is the number of threads that make blocks: a thread about to make a block
// more than `ahead` + 1 past the last one handed over waits until the sink has caught up, so that
// the text waiting for the disk stays a few blocks, never the whole of it. The one block more is
// the one being handed over: while its thread writes it, every other thread still has a block to
// make, rather than waiting for the write (which, for a block of CSV rows, takes a third of the
// time of making one). Blocks are claimed in order, so the ones being waited for are always in the
// hands of threads that do not wait. Every step of a block goes through step(), so that a failure
// lets every waiting thread go on; no block after a failed one is handed over.
class RowStream {
  public:
    RowStream(RowSink &sink, std::size_t blocks, std::size_t ahead);
    ~RowStream();
    RowStream(const RowStream &) = delete;
    RowStream &operator=(const RowStream &) = delete;

    // Before block b's rows are made: waits while it is too far ahead. False once the stream has
    // failed: no rows are made for it then.
    bool enter(std::size_t b);
    // Block b's storage, for the thread that makes it once it has entered. The blocks that may be
    // on their way at once each have a place of their own, used again by later blocks,
    // so that the text's memory is taken once, not again for every block.
    RowSink::Block &block(std::size_t b);
    // Block b's rows are made: they, and the made blocks after them, go to the sink if their turn
    // has come.
    void made(std::size_t b);

    template <class Step> void step(Step run)
    {
        try {
            run();
        } catch (...) {
            release();
            throw;
        }
    }

  private:
    void release();
    struct State;
    std::unique_ptr<State> d_;
};

// Rows made all at once, handed to a sink in blocks formatted on the pool (render/parallel.h).
void putRows(RowSink &sink, std::span<const ExportRow> rows);

// The ".pla" row of dot (i, j) at position. Made in place where the rows are kept.
inline ExportRow planeRow(int i, int j, model::Vector3 position, const RowAngles &fields,
                          const RowAngles &exact)
{
    return {fields, exact, i, j, position};
}

// The ".epi" row of sample i of plane j; its fields are exact.
inline ExportRow epipolarRow(int i, int j, const RowAngles &fields)
{
    return {fields, fields, i, j, {}};
}

} // namespace quelm::render
