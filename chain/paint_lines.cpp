#include "chain/paint_lines.h"

#include "chain/display_stages.h"
#include "chain/export_files.h"
#include "chain/scope_guard.h"
#include "chain/target_plane.h"
#include "format/file_error.h"
#include "render/canvas_raster.h"

namespace quelm::chain {

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;

namespace {

// One export within one repaint, from the prompt to the commit: the outputs the stages give their
// rows to, the repaint's own for a file name.
struct ExportRun {
    ExportOutputs own;
    ExportOutputs *outputs = &own;
};

std::unique_ptr<ExportRun> startExport(ControlStore &controls, const ExportPrompt &prompt)
{
    if (!controls.ticked(Ctl::WriteFile)) return nullptr;
    std::optional<ExportTarget> target = prompt ? prompt() : std::nullopt;
    if (!target) {
        controls.setTicked(Ctl::WriteFile, false);
        return nullptr;
    }
    auto run = std::make_unique<ExportRun>();
    if (target->outputs)
        run->outputs = target->outputs;
    else if (!target->baseName.empty())
        run->own.addExportFiles(target->open, target->baseName, controls.separator());
    return run;
}

// Every file is attempted even when one fails, and the request ends either way, so one bad name
// never leaves the export pending for the next repaint.
void exportFiles(ControlStore &controls, ExportRun &run)
{
    const std::vector<std::string> failures = run.own.commit();
    controls.setTicked(Ctl::WriteFile, false);
    if (failures.empty()) return;
    std::string message = failures.front();
    for (std::size_t i = 1; i < failures.size(); ++i) message += '\n' + failures[i];
    throw FileError(message);
}

} // namespace

void paintLines(ControlStore &controls, ProgramState &state, Size clientSize, Bitmap &displayBitmap,
                DisplayList &list, const ExportPrompt &prompt)
{
    if (state.paintingLines) return;
    BusyMark busy(state.paintingLines);
    ++state.displayRepaints;
    list.clear();
    // The list is drawn as far as it stands whenever a stage has time to spare, and the rest at
    // the end, however the repaint ends.
    ListPainter painter(displayBitmap);
    ScopeGuard flush([&] { painter.draw(list); });

    std::unique_ptr<ExportRun> run = startExport(controls, prompt);
    // A repaint that fails part-way ends the export request too; otherwise the next repaint of
    // any kind would ask for a file name again.
    ScopeGuard endRequest([&] {
        if (!run) return;
        try {
            controls.setTicked(Ctl::WriteFile, false);
        } catch (...) {
        }
    });
    PlaneFrame planeFrame{};
    const bool planeBuilt = buildTargetPlane(controls, state, planeFrame);
    const DisplayFrame frame = setUpFrame(controls, state, clientSize, list);
    drawEpipolar(controls, state, frame, list, run ? &run->outputs->epi : nullptr, &painter);
    drawCoordinateSquares(controls, frame, list);
    if (planeBuilt)
        projectTargetPlane(controls, state, planeFrame, frame, list, run ? &run->outputs->pla : nullptr);
    if (run) {
        flush.dismiss();
        painter.draw(list);
        endRequest.dismiss();
        exportFiles(controls, *run);
    }
}

} // namespace quelm::chain
