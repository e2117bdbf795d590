#include "render/eyes/paint_eyes.h"

void drawEyes(Controls &, const ProgramState &, QSize clientSize, DisplayList &list)
{
    list.resize(clientSize.width(), clientSize.height());
    list.setPen(qRgb(0, 0, 0));
    list.setBrush(qRgb(255, 255, 255));
    list.fillRect(0, 0, clientSize.width(), clientSize.height());
}
