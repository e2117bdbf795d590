#pragma once

#include "chain/ctl.h"

#include <span>
#include <vector>

namespace quelm::chain {

// What a key's value is written as: an integer, a tick as 1 or 0, or an edit's text.
enum class SettingType { Integer, Boolean, Text };

// Where a key's value lives: a control of the panel, or the placement of a window (outer
// rectangles: the control window's top and left, the display window's width and height).
enum class SettingTarget { Control, MainTop, MainLeft, DisplayWidth, DisplayHeight };

struct SettingKey {
    const char *section;
    const char *key;
    SettingType type;
    SettingTarget target;
    Ctl control;
    // The value a missing key takes: a number for integer and boolean keys, a text for texts.
    int defaultNumber;
    const char *defaultText;
    // A torsion-law key of a posture section.
    bool torsionLaw;
};

// Every key of the settings file, in the order of the file: the windows' placement and the controls
// of the table of controls (chain/control_table.h) that the file holds.
std::span<const SettingKey> settingKeys();

// The same keys in the order they are applied at start. Within a posture section the torsion law
// comes before the positions: applied after them, the form's Donders' law would already have
// replaced a stored free torsion by the law's torsion.
std::vector<const SettingKey *> settingsLoadOrder();

} // namespace quelm::chain
