#pragma once

#include "model/vector3.h"

#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::render {

// One row of the ".pla" or ".epi" file: four angles in degrees written with "##.000", two blanks
// after the first, three after the second and the third, nothing before or after.
QString exportRow(double a, double b, double c, double d);

// Four angles in degrees: the left eye's horizontal and vertical, then the right eye's; vertical
// positive upwards.
using RowAngles = std::array<double, 4>;

// The same row after the end of `out` as UTF-8, with the separator given as UTF-8, for files of
// many rows.
void appendExportRow(std::string &out, const RowAngles &fields, std::string_view separator);

// A row as the repaint builds it: the numbers its text is written from, so that other formats can
// give the same rows at full precision, and the text is made only where it is written.
struct ExportRow {
    QString text() const { return exportRow(fields[0], fields[1], fields[2], fields[3]); }
    RowAngles fields{}; // the four numbers of the text, before "##.000" rounds them
    RowAngles exact{};  // the same angles unrounded; a ".pla" row's left-eye fields come from a pixel
    // ".pla": the dot's column i and row j. ".epi": sample i (-30 … 30) of epipolar plane j.
    int i = 0;
    int j = 0;
    model::Vector3 position{}; // ".pla" only: the dot in the head frame, centimetres
};
using ExportRows = QList<ExportRow>;

// Where the rows of an export go as a stage makes them: a block at a time, in the files' order.
// format() turns rows into what the sink takes (the texts of its files, one each, or the rows
// themselves), after what the block holds already; it may run on any thread, for blocks in any
// order. put() hands a block over on the stage's thread, in order, and does not throw: what a
// sink cannot write it keeps to report later, so that a full disk never stops the picture.
class RowSink {
  public:
    struct Block {
        std::vector<std::string> texts;
        std::vector<ExportRow> rows;
    };
    virtual ~RowSink() = default;
    virtual void format(std::span<const ExportRow> rows, Block &block) const = 0;
    virtual void put(Block &block) = 0;
};

// Keeps the blocks of an export that wait to be handed over few, so that their text is never held
// whole: a helper thread about to make a block more than `ahead` blocks past the last one handed
// over waits until the calling thread (the one that made this, which hands them over and never
// waits) has caught up. Blocks are started in order, so the ones being waited for are always in
// hand of threads that do not wait. After a failure, release() lets every waiting thread go on.
class BlockWindow {
  public:
    explicit BlockWindow(std::size_t ahead);
    ~BlockWindow();
    BlockWindow(const BlockWindow &) = delete;
    BlockWindow &operator=(const BlockWindow &) = delete;
    void enter(std::size_t block);
    void handedOver(std::size_t block);
    void release();
    // Runs one block's step; a failure releases the window before it goes on.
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
    struct State;
    std::unique_ptr<State> d_;
};

// Rows made all at once, handed to a sink in blocks formatted on the pool (render/parallel.h).
void putRows(RowSink &sink, std::span<const ExportRow> rows);

// The ".pla" row of dot (i, j) at position.
ExportRow planeRow(int i, int j, model::Vector3 position, const RowAngles &fields, const RowAngles &exact);

// The ".epi" row of sample i of plane j; its fields are exact.
ExportRow epipolarRow(int i, int j, const RowAngles &fields);

} // namespace quelm::render
