#pragma once

#include "format/text_target.h"
#include "render/display/export_row.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::chain {

// How rows are written into a file of rows, after the end of `out`: a few hundred at a time, so
// that the call costs nothing beside their text.
using RowFormat = std::function<void(render::RowText &out, std::span<const render::ExportRow> rows)>;

// The ".pla"/".epi" text of rows: each row's text followed by CR LF, its numbers with the decimal
// separator given (UTF-8).
RowFormat exportRowFormat(std::string separator);

// Where rows go in memory rather than into a file (a caller that takes the numbers themselves):
// the blocks' bytes in order. write() may throw (memory running out); the rows are then given up,
// as a file that cannot be written is.
class RowMemory {
  public:
    virtual ~RowMemory() = default;
    virtual void write(const char *data, std::size_t size) = 0;
};

// Rows that are put where they belong as soon as they are made, by whatever thread makes them (an
// array with a place for every row, known from the row's indices), so that they are neither
// formatted nor copied on their way. place() runs for blocks in any order, at once on several
// threads, and does not throw: what does not fit is the placer's to report.
class RowPlacer {
  public:
    virtual ~RowPlacer() = default;
    virtual void place(std::span<const render::ExportRow> rows) = 0;
};

// Where one kind of an export's rows goes (the plane's dots, or the epipolar samples): files, each
// a format::TextTarget that takes the place of the old file whole, and, for callers that read
// them, the rows themselves.
// The rows' text streams into every file as the blocks come, so that neither the rows nor their
// text are ever held whole; a file takes the place of the old one only at commit(), and destroyed
// without it the outputs leave every old file as it was. A file that cannot be written is given
// up at once and named by commit().
class RowOutputs : public render::RowSink {
  public:
    RowOutputs();
    ~RowOutputs() override;
    RowOutputs(const RowOutputs &) = delete;
    RowOutputs &operator=(const RowOutputs &) = delete;

    // A file of `header`, then the rows as `rows` writes them, opened by `open`.
    void addFile(const format::OpenTarget &open, const std::string &path, std::string header, RowFormat rows);
    // A ".pla" or ".epi" file (exportRowFormat).
    void addExportFile(const format::OpenTarget &open, const std::string &path, const std::string &separator);
    // The rows as `rows` writes them, into memory of the caller's, which outlives the outputs.
    void addMemory(RowMemory &memory, RowFormat rows);
    // The rows handed to `placer` as they are made, on the threads that make them, in any order;
    // the placer outlives the outputs.
    void addPlacer(RowPlacer &placer);
    // The rows are kept as well.
    void keepRows() { keep_ = true; }
    const render::ExportRows &rows() const { return rows_; }

    void format(std::span<const render::ExportRow> rows, Block &block) const override;
    void put(Block &block) override;

    // Every file written whole takes its target's place; gives the messages (UTF-8) of the ones
    // that could not be written, in the order they were added.
    std::vector<std::string> commit();

  private:
    struct File;
    std::vector<std::unique_ptr<File>> files_;
    std::vector<RowPlacer *> placers_;
    bool keep_ = false;
    render::ExportRows rows_;
};

// Both kinds of one export's rows.
struct ExportOutputs {
    RowOutputs pla;
    RowOutputs epi;
    // BASE.pla and BASE.epi.
    void addExportFiles(const format::OpenTarget &open, const std::string &base,
                        const std::string &separator);
    // Both kinds' files; the failures of all.
    std::vector<std::string> commit();
};

// The two files one export writes for a base name: BASE.pla, then BASE.epi.
std::vector<std::string> exportFileNames(const std::string &base);

// The base name for a name typed in the save dialog. Users often type the name of one of the two
// files they mean ("run.pla"), so one ".pla" or ".epi" at its end, exactly so, is dropped; any
// other ending stays part of the base ("data.txt" gives data.txt.pla), as does the whole name
// when nothing would be left of it.
std::string exportBaseName(const std::string &typed);

// What the save dialog makes of a typed name: the base, and those of its two files that exist
// already, which the user is asked about once before both are written.
struct ExportChoice {
    std::string base;
    std::vector<std::string> existing;
};
ExportChoice chooseExport(const std::string &typed,
                          const std::function<bool(const std::string &path)> &exists);

} // namespace quelm::chain
