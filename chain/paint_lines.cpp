#include "chain/paint_lines.h"

#include "chain/display_stages.h"
#include "chain/export_files.h"
#include "chain/target_plane.h"
#include "format/file_error.h"
#include "render/canvas.h"

#include <QScopeGuard>

namespace {

// The rows of one export, alive from the prompt to the saving within one repaint.
struct ExportRun {
    ExportTarget target;
    ExportRows plaLines;
    ExportRows epiLines;
};

std::optional<ExportRun> startExport(Controls &controls, const ExportPrompt &prompt)
{
    if (!controls.ticked(Ctl::WriteFile)) return std::nullopt;
    std::optional<ExportTarget> target = prompt ? prompt() : std::nullopt;
    if (!target) {
        controls.setTicked(Ctl::WriteFile, false);
        return std::nullopt;
    }
    return ExportRun{std::move(*target), {}, {}};
}

// Every file is attempted even when one fails, and the request ends either way, so one bad name
// never leaves the export pending for the next repaint.
void exportFiles(Controls &controls, const ExportRun &run)
{
    QStringList failures;
    auto attempt = [&](const std::function<void()> &write) {
        try {
            write();
        } catch (const FileError &e) {
            failures << QString::fromStdString(e.what());
        }
    };
    const QString &base = run.target.baseName;
    if (!base.isEmpty()) {
        const QStringList files = exportFileNames(base);
        attempt([&] { saveRows(files[0], run.plaLines); });
        attempt([&] { saveRows(files[1], run.epiLines); });
    }
    if (run.target.alsoWrite) attempt([&] { run.target.alsoWrite(run.plaLines, run.epiLines); });
    controls.setTicked(Ctl::WriteFile, false);
    if (!failures.isEmpty()) throw FileError(failures.join('\n'));
}

} // namespace

void paintLines(Controls &controls, ProgramState &state, QSize clientSize, QImage &displayBitmap,
                DisplayList &list, const ExportPrompt &prompt)
{
    if (state.paintingLines) return;
    BusyMark busy(state.paintingLines);
    ++state.displayRepaints;
    list.clear();
    auto flush = qScopeGuard([&] { rasterize(list, displayBitmap); });

    std::optional<ExportRun> run = startExport(controls, prompt);
    // A repaint that fails part-way ends the export request too; otherwise the next repaint of
    // any kind would ask for a file name again.
    auto endRequest = qScopeGuard([&] {
        if (!run) return;
        try {
            controls.setTicked(Ctl::WriteFile, false);
        } catch (...) {
        }
    });
    PlaneFrame planeFrame{};
    const bool planeBuilt = buildTargetPlane(controls, state, planeFrame);
    const DisplayFrame frame = setUpFrame(controls, state, clientSize, list);
    drawEpipolar(controls, state, frame, list, run ? &run->epiLines : nullptr);
    drawCoordinateSquares(controls, frame, list);
    if (planeBuilt)
        projectTargetPlane(controls, state, planeFrame, frame, list, run ? &run->plaLines : nullptr);
    if (run) {
        flush.dismiss();
        rasterize(list, displayBitmap);
        endRequest.dismiss();
        exportFiles(controls, *run);
    }
}
