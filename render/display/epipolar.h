#pragma once

#include "model/controls.h"
#include "render/display/display_frame.h"
#include "render/display/export_row.h"

// Both eyes' epipolar lines (right eye first), with the epipolar dots and disparity traces drawn
// sample by sample during the left eye's pass. While an export runs, epiLines collects one row
// per visible sample pair; otherwise it is null.
void drawEpipolar(Controls &controls, const ProgramState &state, const DisplayFrame &frame, DisplayList &list,
                  ExportRows *epiLines);
