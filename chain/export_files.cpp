/*
 * Carries an export's rows to files, memory and placers. format() turns a block of rows into one
 * text per file and leaves files_ and rows_ unchanged, while put() changes both, so put() must run
 * for one block at a time, in the order the rows are to have. Files are added before the first
 * format(), since a block's texts are matched to files by index. A failure stays with its own
 * file, and commit() gathers them.
 */
#include "chain/export_files.h"

#include "format/file_error.h"
#include "format/number_format.h"
#include "format/text_target.h"

#include <cstring>

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

namespace {

const std::string_view plaExtension(".pla");
const std::string_view epiExtension(".epi");

} // namespace

// Output goes to out or to memory; once both are none, put() passes the file over. Formatting
// threads look at going alone, since put() may be resetting the pointers meanwhile.
struct RowOutputs::File {
    std::unique_ptr<TextTarget> out; // none once the file is given up
    RowMemory *memory = nullptr;     // rows in memory instead; none once given up
    RowFormat rows;
    std::string failure;
    // Read by the threads that format, so that a file given up costs no more formatting.
    std::atomic<bool> going{true};
};

// Defaulted here rather than in the header, because destroying a unique_ptr<File> needs the
// complete File.
RowOutputs::RowOutputs() = default;
RowOutputs::~RowOutputs() = default;

void RowOutputs::addFile(const OpenTarget &open, const std::string &path, std::string header, RowFormat rows)
{
    auto file = std::make_unique<File>();
    file->rows = std::move(rows);
    try {
        file->out = open(path);
        file->out->write(header.data(), header.size());
    } catch (const FileError &e) {
        // A file that fails to open still takes its slot in files_, so commit() reports it in the
        // order of adding.
        file->failure = e.what();
        file->out.reset();
        file->going = false;
    }
    files_.push_back(std::move(file));
}

RowFormat exportRowFormat(std::string separator)
{
    return [separator = std::move(separator)](RowText &out, std::span<const ExportRow> rows) {
        for (const ExportRow &r : rows) {
            // The two extra bytes are for the CR LF copied in after the row's text.
            char *text = out.room(maxExportRowBytes + 2);
            if (char *end = writeExportRow(text, r.fields, separator)) {
                std::memcpy(end, "\r\n", 2);
                out.wrote(end + 2);
                continue;
            }
            // With no end returned, wrote() is skipped and the row is built again in a string of
            // whatever length it needs.
            std::string slow;
            appendExportRow(slow, r.fields, separator);
            out.append(slow + "\r\n");
        }
    };
}

void RowOutputs::addExportFile(const OpenTarget &open, const std::string &path, const std::string &separator)
{
    addFile(open, path, {}, exportRowFormat(separator));
}

void RowOutputs::addMemory(RowMemory &memory, RowFormat rows)
{
    auto file = std::make_unique<File>();
    file->rows = std::move(rows);
    file->memory = &memory;
    files_.push_back(std::move(file));
}

void RowOutputs::addPlacer(RowPlacer &placer)
{
    placers_.push_back(&placer);
}

void RowOutputs::format(std::span<const ExportRow> rows, Block &block) const
{
    for (RowPlacer *placer : placers_) placer->place(rows);
    if (keep_) block.rows.insert(block.rows.end(), rows.begin(), rows.end());
    // One text per file, given up or not, so that index f means the same file here and in put().
    block.texts.resize(files_.size());
    for (std::size_t f = 0; f < files_.size(); ++f) {
        // Relaxed order is enough because the flag only saves work: a thread that still sees true
        // formats a text that put() then drops.
        if (!files_[f]->going.load(std::memory_order_relaxed)) continue;
        files_[f]->rows(block.texts[f], rows);
    }
}

void RowOutputs::put(Block &block)
{
    if (keep_) rows_.insert(rows_.end(), block.rows.begin(), block.rows.end());
    for (std::size_t f = 0; f < files_.size() && f < block.texts.size(); ++f) {
        File &file = *files_[f];
        if (!file.out && !file.memory) continue;
        try {
            if (file.memory)
                file.memory->write(block.texts[f].data(), block.texts[f].size());
            else
                file.out->write(block.texts[f].data(), block.texts[f].size());
        } catch (const FileError &e) {
            file.failure = e.what();
            file.out.reset();
            file.going = false;
        } catch (const std::bad_alloc &) {
            file.failure = "not enough memory for the export's rows";
            file.memory = nullptr;
            file.going = false;
        }
    }
}

std::vector<std::string> RowOutputs::commit()
{
    std::vector<std::string> failures;
    for (const std::unique_ptr<File> &file : files_) {
        // Resetting out after the attempt, failed or not, means a second commit() replaces
        // nothing, though it returns the same failures again.
        if (file->out) {
            try {
                file->out->commit();
            } catch (const FileError &e) {
                file->failure = e.what();
            }
            file->out.reset();
            file->going = false;
        }
        if (!file->failure.empty()) failures.push_back(file->failure);
    }
    return failures;
}

void ExportOutputs::addExportFiles(const OpenTarget &open, const std::string &base,
                                   const std::string &separator)
{
    // Relies on the order of exportFileNames: the plane's file first, then the epipolar one.
    const std::vector<std::string> files = exportFileNames(base);
    pla.addExportFile(open, files[0], separator);
    epi.addExportFile(open, files[1], separator);
}

std::vector<std::string> ExportOutputs::commit()
{
    // The two kinds are committed one after the other, and a failure in the first does not hold
    // back the second, so one file may be new while the other is still the old one.
    std::vector<std::string> failures = pla.commit();
    for (std::string &f : epi.commit()) failures.push_back(std::move(f));
    return failures;
}

std::vector<std::string> exportFileNames(const std::string &base)
{
    return {base + std::string(plaExtension), base + std::string(epiExtension)};
}

std::string exportBaseName(const std::string &typed)
{
    const std::size_t slash = typed.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    for (const std::string_view extension : {plaExtension, epiExtension}) {
        // The name without its extension must reach past the last slash. "out/run.pla" has 11
        // characters and nameStart 4: 7 > 4, so it gives "out/run". For "out/.pla", 4 > 4 fails
        // and the name stays whole. Returning at once drops a single extension: "run.pla.epi"
        // gives "run.pla".
        if (typed.ends_with(extension) && typed.size() - extension.size() > nameStart)
            return typed.substr(0, typed.size() - extension.size());
    }
    return typed;
}

ExportChoice chooseExport(const std::string &typed,
                          const std::function<bool(const std::string &path)> &exists)
{
    // The check runs on the names derived from the base, not on the typed one: "run.epi" gives the
    // base "run", and both run.pla and run.epi are looked up.
    ExportChoice choice{exportBaseName(typed), {}};
    for (const std::string &file : exportFileNames(choice.base))
        if (exists(file)) choice.existing.push_back(file);
    return choice;
}

} // namespace quelm::chain
