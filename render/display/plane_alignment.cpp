/*
 * Each function returns at once and leaves its arguments untouched.
 */
#include "render/display/plane_alignment.h"

void lockToFixation(Controls &, ProgramState &) {}
void adjustWidth(Controls &, Vector3) {}
void adjustSlant(Controls &) {}
