#include "chain/paint_eyes.h"

#include "render/canvas.h"

#include <QScopeGuard>

void paintEyes(Controls &controls, ProgramState &state, QSize clientSize, QImage &eyesBitmap,
               DisplayList &list)
{
    if (state.paintingEyes) return;
    BusyMark busy(state.paintingEyes);
    ++state.eyesRepaints;
    list.clear();
    auto flush = qScopeGuard([&] { rasterize(list, eyesBitmap); });
    drawEyes(controls, state, clientSize, list);
}
