#pragma once

#include "chain/controls.h"
#include "chain/export_files.h"
#include "chain/program_state.h"
#include "render/bitmap.h"
#include "render/display/export_row.h"
#include "render/display_list.h"

#include <functional>
#include <optional>

namespace quelm::chain {

// Where one export's rows go: NAME.pla and NAME.epi for the name the save dialog gives, which the
// repaint replaces once the picture is drawn; or outputs of the caller's, which the rows stream
// into and which the caller commits (or drops) once it knows the frame stands.
struct ExportTarget {
    // A confirmed name, with what opens its files (desktop::openReplacement for files on disk).
    ExportTarget(std::string name, format::OpenTarget open) : baseName(std::move(name)), open(std::move(open))
    {
    }
    explicit ExportTarget(ExportOutputs &outputs) : outputs(&outputs) {}
    std::string baseName;
    format::OpenTarget open;
    ExportOutputs *outputs = nullptr;
};

// Asks where the export goes (the save dialog); nothing means the user cancelled.
using ExportPrompt = std::function<std::optional<ExportTarget>()>;

// One repaint of the geometry display, in the program's drawing order: the export prompt, the
// target plane, the frame set-up, the epipolar layers, the coordinate squares, the plane's
// projection, the export files. The rows go to the export's files as the stages make them, and
// the files replace the old ones only once the picture is rasterised: a repaint that fails
// part-way leaves every old file as it was. The primitives go to `list` and are rasterised into the bitmap
// also when a step fails, so the picture shows the layers drawn up to the failure. A call while
// the display is being painted returns at once.
void paintLines(ControlStore &controls, ProgramState &state, render::Size clientSize,
                render::Bitmap &displayBitmap, render::DisplayList &list, const ExportPrompt &prompt);

} // namespace quelm::chain
