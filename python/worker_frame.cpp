#include "python/worker_frame.h"

#include "chain/export_files.h"
#include "format/file_error.h"
#include "render/picture_file.h"
#include "tools/render_frame.h"
#include "tools/render_options.h"

#include <QFile>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::app;

namespace {

// The columns of quelm-render's --csv files (tools/export_csv.cpp), each as a double.
void appendAngles(std::vector<double> &out, const ExportRow &row)
{
    out.insert(out.end(), row.fields.begin(), row.fields.end());
    out.insert(out.end(), row.exact.begin(), row.exact.end());
    out.push_back(row.exact[0] - row.exact[2]);
    out.push_back(row.exact[1] - row.exact[3]);
}

std::vector<double> planeValues(const ExportRows &rows)
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(rows.size()) * planeColumns);
    for (const ExportRow &row : rows) {
        out.insert(out.end(), {double(row.i), double(row.j), row.position.x, row.position.y, row.position.z});
        appendAngles(out, row);
    }
    return out;
}

std::vector<double> epipolarValues(const ExportRows &rows)
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(rows.size()) * epipolarColumns);
    for (const ExportRow &row : rows) {
        out.insert(out.end(), {double(row.j), double(row.i)});
        appendAngles(out, row);
    }
    return out;
}

// The ".pla" or ".epi" file's bytes, as the export writes them.
QByteArray exportText(const ExportRows &rows, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("rows"));
    saveRows(path, rows);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileError(QStringLiteral("cannot read the export back"));
    return file.readAll();
}

WorkerResponse refused(const QString &message)
{
    WorkerResponse r;
    r.status = WorkerStatus::Refused;
    r.message = message;
    return r;
}

} // namespace

void selectWorkerPlatform(const QTemporaryDir &dir)
{
    selectOffscreen(dir);
}

WorkerResponse drawRequest(const WorkerRequest &request)
{
    for (const QSize size : {request.displaySize.value_or(QSize(1, 1)), request.eyesSize})
        if (const QString problem = pictureSizeProblem(size); !problem.isEmpty()) return refused(problem);

    const Frame frame = renderFrame(
        FrameRequest{request.settings, request.displaySize, request.eyesSize, request.exportRows});
    WorkerResponse r;
    if (!frame.error.isEmpty()) {
        r.status = WorkerStatus::Failed;
        r.message = frame.error;
        r.display = frame.display.bitmap;
        r.eyes = frame.eyes.bitmap;
        return r;
    }
    try {
        for (const auto &[path, picture] :
             {std::pair{request.displayPath, &frame.display}, std::pair{request.eyesPath, &frame.eyes}})
            if (!path.isEmpty()) savePicture(path, picture->list, picture->bitmap, picture->title);
        if (request.exportRows) {
            QTemporaryDir dir;
            if (!dir.isValid()) return refused(QStringLiteral("cannot make a temporary folder"));
            r.pla = exportText(frame.pla, dir);
            r.epi = exportText(frame.epi, dir);
        }
    } catch (const FileError &e) {
        return refused(QString::fromStdString(e.what()));
    }
    if (request.pictures) {
        r.display = frame.display.bitmap;
        r.eyes = frame.eyes.bitmap;
    }
    if (request.exportRows) {
        r.planeRows = planeValues(frame.pla);
        r.epipolarRows = epipolarValues(frame.epi);
    }
    return r;
}
