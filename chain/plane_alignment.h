#pragma once

#include "chain/controls.h"
#include "chain/program_state.h"
#include "model/vector3.h"

namespace quelm::chain {

// The three automatic alignments of the target plane. Each does nothing unless its box is
// ticked, and each writes its texts into the page's edits at once, so the next step reads them
// back rounded as they show.
void lockToFixation(ControlStore &controls, ProgramState &state);
void adjustWidth(ControlStore &controls, model::Vector3 centre);
void adjustSlant(ControlStore &controls);

} // namespace quelm::chain
