#include "chain/export_files.h"

#include "format/replace_file.h"

namespace {

const QLatin1String plaExtension(".pla");
const QLatin1String epiExtension(".epi");

} // namespace

void saveRows(const QString &path, const ExportRows &rows)
{
    QByteArray bytes;
    for (const ExportRow &row : rows) {
        bytes += row.text.toUtf8();
        bytes += "\r\n";
    }
    replaceFile(path, bytes);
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
