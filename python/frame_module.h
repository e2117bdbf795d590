#pragma once

#include <pybind11/pybind11.h>

// The frames' part of the module _quelm.
void addFrames(pybind11::module_ &m);
