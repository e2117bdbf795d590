#include "chain/export_files.h"

#include "format/number_format.h"
#include "format/replace_file.h"

void writeRows(const QString &path, std::string_view header, const ExportRows &rows,
               const std::function<void(std::string &out, const ExportRow &row)> &row)
{
    // Large enough that a write's cost is the disk's, small enough to stay in the cache.
    constexpr std::size_t blockBytes = std::size_t{1} << 20;
    replaceFile(path, [&](const TextWriter &write) {
        std::string block;
        block.reserve(blockBytes + 4096);
        block += header;
        for (const ExportRow &r : rows) {
            row(block, r);
            if (block.size() < blockBytes) continue;
            write(block.data(), block.size());
            block.clear();
        }
        if (!block.empty()) write(block.data(), block.size());
    });
}

namespace {

const QLatin1String plaExtension(".pla");
const QLatin1String epiExtension(".epi");

} // namespace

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
