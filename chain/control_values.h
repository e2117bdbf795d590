#pragma once

#include "chain/ctl.h"

#include <span>
#include <string>
#include <string_view>

namespace quelm::chain {

// What each control is and takes, from the one table of controls (chain/control_table.h): the
// pages build their widgets from it, the settings keys and their defaults come from it, and
// quelm-render refuses a value from its command line that the control would not take as it
// stands.

// What a control holds: a scroll bar a position within its range, a check box a tick, a radio
// button its selection (one of a pair), an edit or a label a number.
enum class ValueKind { Position, Tick, Choice, Number, WholeNumber };

// The unit of a control's value. A scroll bar counts in a unit of its own and writes the value
// beside it in a larger one (half degrees as degrees, quarter centimetres as centimetres).
enum class Unit {
    None,
    HalfDegrees,
    Hundredths,
    Degrees,
    QuarterCentimetres,
    Centimetres,
    Sixtieths,
    Count,
    Factor,
    Pixels
};

struct ControlValue {
    Ctl control = Ctl::Count;
    // The control's name on its page.
    const char *name = nullptr;
    ValueKind kind = ValueKind::Tick;
    Unit unit = Unit::None;
    // The settings file's section and key, or nullptr for a control that the file does not hold.
    const char *section = nullptr;
    const char *key = nullptr;
    // Position: the scroll bar's range (Tick, Choice: 0 and 1) and its page step.
    int minimum = 0;
    int maximum = 0;
    int pageStep = 8;
    // Choice: the other button of the pair, which selecting this one clears.
    Ctl partner = Ctl::Count;
    // Position: the text it writes beside it, with a pattern of formatFloat.
    Ctl shows = Ctl::Count;
    const char *pattern = nullptr;
    // Number, WholeNumber: an empty text has a meaning of its own (no dots, no extra slant, no
    // width adjustment) instead of being a number that does not convert.
    bool mayBeEmpty = false;
    // The value a missing key takes (a position, a tick as 1 or 0, or a text), and the form's
    // start, which a first start without a settings file replaces by the default. A start text of
    // nullptr is the text that the scroll bar showing it writes for its start, in the locale's
    // form ("0.00", "0,00").
    int defaultNumber = 0;
    const char *defaultText = nullptr;
    int startNumber = 0;
    const char *startText = nullptr;
    // What the value is, in a few words, for the reference of the keys.
    const char *about = nullptr;
    // Whether the form starts with the control enabled.
    bool startEnabled = true;
    // Where a control stands on the form: its caption (a button's text; for an edit the name the
    // user knows it by, which messages about its text give), the group box it stands in (nullptr
    // for none) and its page.
    const char *caption = nullptr;
    const char *group = nullptr;
    const char *page = nullptr;
    // Its hint, and whether the toolkit pops it up (else it only stays readable as its tool tip).
    const char *hintText = nullptr;
    bool hintShown = true;

    // The builders' modifiers (chain/control_table.h).
    constexpr ControlValue startingAt(int value) const
    {
        ControlValue v = *this;
        v.startNumber = value;
        return v;
    }
    constexpr ControlValue startingAt(const char *text) const
    {
        ControlValue v = *this;
        v.startText = text;
        return v;
    }
    constexpr ControlValue orEmpty() const
    {
        ControlValue v = *this;
        v.mayBeEmpty = true;
        return v;
    }
    constexpr ControlValue describedAs(const char *words) const
    {
        ControlValue v = *this;
        v.about = words;
        return v;
    }
    constexpr ControlValue field(const char *captionText, const char *groupTitle, const char *pageName) const
    {
        ControlValue v = *this;
        v.caption = captionText;
        v.group = groupTitle;
        v.page = pageName;
        return v;
    }
    constexpr ControlValue hintedAs(const char *text, bool shown) const
    {
        ControlValue v = *this;
        v.hintText = text;
        v.hintShown = shown;
        return v;
    }
    constexpr ControlValue hint(const char *text) const { return hintedAs(text, true); }
    constexpr ControlValue quietHint(const char *text) const { return hintedAs(text, false); }
    constexpr ControlValue disabledAtStart() const
    {
        ControlValue v = *this;
        v.startEnabled = false;
        return v;
    }
    constexpr ControlValue paging(int step) const
    {
        ControlValue v = *this;
        v.pageStep = step;
        return v;
    }
};

// Every control, in the order of Ctl.
std::span<const ControlValue> controlTable();
const ControlValue &controlEntry(Ctl control);
const char *controlName(Ctl control);

// The entry of a control, or nullptr for a control that the settings file does not hold.
const ControlValue *controlValue(Ctl control);

struct ScrollRange {
    int minimum;
    int maximum;
};

// A scroll bar's range; the control must be one.
ScrollRange scrollRange(Ctl scroll);

// The text a scroll bar writes beside it for a position: the position in the shown unit,
// formatted with the bar's pattern and the decimal separator given (UTF-8).
std::string shownText(Ctl scroll, int position, std::string_view separator);

// What a control shows when the form is built: a text, or a position, or a tick as 1 or 0.
std::string startText(Ctl control, std::string_view separator);
int startNumber(Ctl control);
// What it shows after a start without a settings file: the settings file's default for a control
// that the file holds, else the form's start.
std::string defaultText(Ctl control, std::string_view separator);
int defaultNumber(Ctl control);

// Where a field stands, as a message names it: in "CAPTION" (GROUP) on the page "PAGE"; empty for
// a control without a caption.
std::string fieldPlace(Ctl control);

// The settings file's keys that are not controls: the placement of the windows.
enum class Placement {
#define QUELM_PLACEMENT_NAME(name, key, defaultValue, start, about) name,
    QUELM_PLACEMENTS(QUELM_PLACEMENT_NAME)
#undef QUELM_PLACEMENT_NAME
};

struct PlacementValue {
    Placement placement;
    const char *section;
    const char *key;
    int defaultNumber;
    int startNumber;
    const char *about;
};

std::span<const PlacementValue> placementTable();
const PlacementValue &placementEntry(Placement placement);

// A unit in words, for messages and the reference: its name, how many of it make one of the unit
// the control's text shows (2 half degrees a degree), and that unit.
struct UnitWords {
    const char *name;
    double perShown;
    Unit shown;
    // What one of it is, for the reference of the keys.
    const char *meaning;
};
UnitWords unitWords(Unit unit);

} // namespace quelm::chain
