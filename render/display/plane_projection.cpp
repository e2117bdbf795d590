#include "render/display/plane_projection.h"

void projectTargetPlane(Controls &, ProgramState &, const PlaneFrame &, const DisplayFrame &, DisplayList &,
                        QStringList *)
{
}
