#pragma once

#include "chain/controls.h"

// What each control that the settings file holds takes as its value: a scroll bar a position
// within its range, a check box a tick, a radio button its selection (one of a pair), an edit a
// number. The pages build their scroll bars from these ranges, and quelm-render refuses a value
// from its command line that the control would not take as it stands.
enum class ValueKind { Position, Tick, Choice, Number, WholeNumber };

struct ControlValue {
    Ctl control = Ctl::Count;
    ValueKind kind = ValueKind::Tick;
    // Position: the scroll bar's range.
    int minimum = 0;
    int maximum = 0;
    // Choice: the other button of the pair, which selecting this one clears.
    Ctl partner = Ctl::Count;
    // Number, WholeNumber: an empty text has a meaning of its own (no dots, no extra slant, no
    // width adjustment) instead of being a number that does not convert.
    bool mayBeEmpty = false;
};

// The entry of a control, or nullptr for a control that the settings file does not hold.
const ControlValue *controlValue(Ctl control);

struct ScrollRange {
    int minimum;
    int maximum;
};

// A scroll bar's range; the control must be one.
ScrollRange scrollRange(Ctl scroll);
