#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "render/display/export_row.h"
#include "render/display_list.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

namespace quelm::chain {

// Where one export's rows go once the repaint has collected them: NAME.pla and NAME.epi for the
// name the save dialog gives, and whatever else a caller writes from the same rows.
struct ExportTarget {
    ExportTarget(QString name = {}) : baseName(std::move(name)) {} // a confirmed name is a target
    QString baseName;                                              // empty: neither file
    std::function<void(const render::ExportRows &plaLines, const render::ExportRows &epiLines)> alsoWrite;
};

// Asks where the export goes (the save dialog); nothing means the user cancelled.
using ExportPrompt = std::function<std::optional<ExportTarget>()>;

// One repaint of the geometry display, in the program's drawing order: the export prompt, the
// target plane, the frame set-up, the epipolar layers, the coordinate squares, the plane's
// projection, the export files. The primitives go to `list` and are rasterised into the bitmap
// also when a step fails, so the picture shows the layers drawn up to the failure. A call while
// the display is being painted returns at once.
void paintLines(Controls &controls, ProgramState &state, QSize clientSize, QImage &displayBitmap,
                render::DisplayList &list, const ExportPrompt &prompt);

} // namespace quelm::chain
