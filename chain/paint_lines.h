#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "render/display_list.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>

// Asks for the export's file name (the save dialog); nothing means the user cancelled.
using ExportPrompt = std::function<std::optional<QString>()>;

// One repaint of the geometry display, in the program's drawing order: the export prompt, the
// target plane, the frame set-up, the epipolar layers, the coordinate squares, the plane's
// projection, the export files. The primitives go to `list` and are rasterised into the bitmap
// also when a step fails, so the picture shows the layers drawn up to the failure. A call while
// the display is being painted returns at once.
void paintLines(Controls &controls, ProgramState &state, QSize clientSize, QImage &displayBitmap,
                DisplayList &list, const ExportPrompt &prompt);
