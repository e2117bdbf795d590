#include "chain/export_files.h"

#include "format/number_format.h"
#include "format/replace_file.h"
#include "render/parallel.h"

#include <algorithm>
#include <vector>

namespace {

const QLatin1String plaExtension(".pla");
const QLatin1String epiExtension(".epi");

} // namespace

void writeRows(const QString &path, std::string_view header, const ExportRows &rows,
               const std::function<void(std::string &out, const ExportRow &row)> &row)
{
    // Blocks of rows are formatted on the pool and written in order as they come. A batch of a few
    // blocks a thread at a time bounds what waits for the disk.
    constexpr qsizetype blockRows = 8192;
    const int threads = parallel::usableCores();
    const qsizetype blocks = (rows.size() + blockRows - 1) / blockRows;
    const qsizetype batch = qsizetype{threads} * 2;
    replaceFile(path, [&](const TextWriter &write) {
        write(header.data(), header.size());
        std::vector<std::string> texts(static_cast<std::size_t>(std::min(batch, blocks)));
        for (qsizetype first = 0; first < blocks; first += batch) {
            const auto count = static_cast<std::size_t>(std::min(batch, blocks - first));
            parallel::orderedBlocks(
                count, threads,
                [&](std::size_t k) {
                    std::string &text = texts[k];
                    text.clear();
                    const qsizetype begin = (first + qsizetype(k)) * blockRows;
                    const qsizetype end = std::min(begin + blockRows, rows.size());
                    for (qsizetype r = begin; r < end; ++r) row(text, rows[r]);
                },
                [&](std::size_t k) { write(texts[k].data(), texts[k].size()); });
        }
    });
}

void saveRows(const QString &path, const ExportRows &rows)
{
    const std::string separator = QString(decimalSeparator()).toStdString();
    writeRows(path, {}, rows, [&](std::string &out, const ExportRow &r) {
        appendExportRow(out, r.fields, separator);
        out += "\r\n";
    });
}

QStringList exportFileNames(const QString &base)
{
    return {base + plaExtension, base + epiExtension};
}

QString exportBaseName(const QString &typed)
{
    const qsizetype nameStart = typed.lastIndexOf(QLatin1Char('/')) + 1;
    for (const QLatin1String &extension : {plaExtension, epiExtension}) {
        if (typed.endsWith(extension) && typed.size() - extension.size() > nameStart)
            return typed.chopped(extension.size());
    }
    return typed;
}

ExportChoice chooseExport(const QString &typed, const std::function<bool(const QString &path)> &exists)
{
    ExportChoice choice{exportBaseName(typed), {}};
    for (const QString &file : exportFileNames(choice.base))
        if (exists(file)) choice.existing << file;
    return choice;
}
