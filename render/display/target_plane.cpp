/*
 * Answers every plane request with false, leaving all three arguments untouched.
 */
#include "render/display/target_plane.h"

bool buildTargetPlane(Controls &, ProgramState &, PlaneFrame &)
{
    return false;
}
