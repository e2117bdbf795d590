/*
 * Turns one request into a response: sizes are checked, the export's outputs are set up, the frame
 * is drawn, then picture files are saved and the outputs committed. A step that reports a problem
 * returns at once with a status and message, so the later steps do not run. The temporary folder
 * passes to the response only after the commit; on earlier returns it goes with the local pointer.
 */
#include "python/worker_frame.h"

#include "chain/export_files.h"
#include "format/file_error.h"
#include "render/picture_file.h"
#include "tools/export_csv.h"
#include "tools/render_frame.h"
#include "tools/render_options.h"

#include <string>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;

namespace {

// Rows' values as the file of rows holds them.
template <auto values> void binaryRows(RowText &out, std::span<const ExportRow> rows)
{
    // Nothing may go between rows: the worker gets their count by dividing the file's size by
    // columns × sizeof(double).
    for (const ExportRow &row : rows) {
        const auto v = values(row);
        out.append(std::string_view(reinterpret_cast<const char *>(v.data()), sizeof v));
    }
}

WorkerResponse refused(const QString &message)
{
    WorkerResponse r;
    r.status = WorkerStatus::Refused;
    r.message = message;
    return r;
}

} // namespace

WorkerResponse drawRequest(const WorkerRequest &request)
{
    // An absent display size is checked as 1 × 1, since the settings decide it only later.
    for (const QSize size : {request.displaySize.value_or(QSize(1, 1)), request.eyesSize})
        if (const QString problem = pictureSizeProblem(size); !problem.isEmpty()) return refused(problem);

    // The export's files, written as the rows come and committed once the frame stands.
    std::unique_ptr<WorkerFiles> files;
    // Declared after files, so destroyed before it: an early return ends the outputs while their
    // folder still exists.
    ExportOutputs outputs;
    if (request.exportRows) {
        files = std::make_unique<WorkerFiles>();
        if (!files->dir.isValid()) return refused(QStringLiteral("cannot make a temporary folder"));
        if (request.exportTexts) {
            const QString base = files->dir.filePath(QStringLiteral("frame"));
            outputs.addExportFiles(base, ".");
            files->pla = base + QStringLiteral(".pla");
            files->epi = base + QStringLiteral(".epi");
        }
        files->planeRows = files->dir.filePath(QStringLiteral("plane.f64"));
        files->epipolarRows = files->dir.filePath(QStringLiteral("epipolar.f64"));
        outputs.pla.addFile(files->planeRows, {}, binaryRows<planeCsvValues>);
        outputs.epi.addFile(files->epipolarRows, {}, binaryRows<epipolarCsvValues>);
    }
    const Frame frame = renderFrame(FrameRequest{request.settings, ".", request.displaySize, request.eyesSize,
                                                 request.exportRows, &outputs});
    WorkerResponse r;
    // The bitmaps go back here even when request.pictures is false.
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
    } catch (const FileError &e) {
        return refused(QString::fromStdString(e.what()));
    }
    // The files are handed over only once committed, since the worker then opens them by path and
    // sends their sizes.
    if (const QStringList failures = outputs.commit(); !failures.isEmpty())
        return refused(failures.join('\n'));
    r.files = std::move(files);
    if (request.pictures) {
        r.display = frame.display.bitmap;
        r.eyes = frame.eyes.bitmap;
    }
    return r;
}
