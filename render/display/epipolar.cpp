#include "render/display/epipolar.h"

void drawEpipolar(Controls &, const ProgramState &, const DisplayFrame &, DisplayList &, QStringList *) {}
