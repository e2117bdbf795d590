/*
 * Builds, at compile time, one constant table with an entry per Ctl, and answers questions about
 * the controls from it. Small builder functions make the entries, the row macro stamps each with
 * its control and name, and a static assertion checks the result before anything can use it.
 * Lookups index the table by the control's numeric value, so row order must match the enum. Text
 * lookups take a fixed text from the entry where there is one, and otherwise format the position
 * of the scroll bar that writes that text. A second table, indexed the same way, holds the window
 * placement keys.
 */
#include "chain/control_values.h"

#include "format/fixed_number.h"

#include <array>
#include <cassert>

namespace quelm::chain {

using namespace quelm::format;

namespace {

constexpr const char *layout = "screen layout";
constexpr const char *eyes = "eye_position";
constexpr const char *reference = "CSeye_position";
constexpr const char *plane = "target_plane";
constexpr const char *options = "options";

// The pages and the group boxes that fields stand in.
constexpr const char *eyePage = "Eye Position";
constexpr const char *referencePage = "Reference";
constexpr const char *planePage = "Target Plane";
constexpr const char *optionsPage = "Options";
constexpr const char *horizontalGroup = "Horizontal Eye Position";
constexpr const char *verticalGroup = "Vertical Eye Position";
constexpr const char *torsionalGroup = "Torsional Eye Position";
constexpr const char *magnificationGroup = "Magnification";
constexpr const char *positionGroup = "Target Plane Position";
constexpr const char *orientationGroup = "Target Plane Orientation";
constexpr const char *compositionGroup = "Target Plane Composition";
constexpr const char *alignmentGroup = "Target Plane Alignment";
constexpr const char *displayGroup = "Display";
constexpr const char *itemsGroup = "Items to Show";
constexpr const char *epipolarGroup = "Epipolar Options";

// The hint of the plane's alignment group and of each of its fields.
constexpr const char *alignmentTip =
    "Set automatic alignment and position change for the target plane here. If  the eyes have vertical "
    "vergence, the average vertical position (version value) is used for these computations.";

// The builders of the table's rows (chain/control_table.h). A control that the settings file holds
// starts at its default unless told otherwise.
constexpr ControlValue edit(Unit unit, const char *text)
{
    ControlValue v;
    v.kind = ValueKind::Number;
    v.unit = unit;
    v.defaultText = v.startText = text;
    return v;
}
// Leaves startText null on purpose: startText() then looks for the scroll bar whose shows names
// this control and formats that bar's start position.
constexpr ControlValue label(Unit unit)
{
    ControlValue v;
    v.kind = ValueKind::Number;
    v.unit = unit;
    return v;
}
constexpr ControlValue box(bool ticked)
{
    ControlValue v;
    v.kind = ValueKind::Tick;
    // With the minimum left at 0, this gives the range 0 to 1, and the bool converts to the same 0
    // or 1 in the numbers below.
    v.maximum = 1;
    v.defaultNumber = v.startNumber = ticked;
    return v;
}
constexpr ControlValue stored(ControlValue v, const char *section, const char *key)
{
    // A non-null section is what marks a control as held by the settings file; controlValue,
    // defaultText and defaultNumber all test it.
    v.section = section;
    v.key = key;
    return v;
}
// The page step stays at the struct's 8 unless the row adds paging(). The position serves as both
// default and start until startingAt() changes the start alone.
constexpr ControlValue bar(const char *section, const char *key, Unit unit, int minimum, int maximum,
                           int position, Ctl shows, const char *pattern)
{
    ControlValue v;
    v.kind = ValueKind::Position;
    v.unit = unit;
    v.minimum = minimum;
    v.maximum = maximum;
    v.defaultNumber = v.startNumber = position;
    v.shows = shows;
    v.pattern = pattern;
    return stored(v, section, key);
}
constexpr ControlValue tick(const char *section, const char *key, bool ticked)
{
    return stored(box(ticked), section, key);
}
constexpr ControlValue radio(const char *section, const char *key, Ctl partner, bool selected)
{
    ControlValue v = tick(section, key, selected);
    // Only the kind changes here, so the button keeps the tick's range of 0 to 1 and its stored
    // key.
    v.kind = ValueKind::Choice;
    v.partner = partner;
    return v;
}
constexpr ControlValue number(const char *section, const char *key, Unit unit, const char *text)
{
    return stored(edit(unit, text), section, key);
}
constexpr ControlValue wholeNumber(const char *section, const char *key, Unit unit, const char *text)
{
    ControlValue v = number(section, key, unit, text);
    v.kind = ValueKind::WholeNumber;
    return v;
}

// Applied last, around the finished entry, so the builders and modifiers need not know which
// control they describe.
constexpr ControlValue named(Ctl control, const char *name, ControlValue v)
{
    v.control = control;
    v.name = name;
    return v;
}

// The array's size comes from Ctl::Count. Surplus rows do not compile, and a missing row leaves a
// default entry whose control is Ctl::Count, which wellFormed rejects.
constexpr std::array<ControlValue, static_cast<std::size_t>(Ctl::Count)> table{
#define QUELM_CONTROL_ROW(name, entry) named(Ctl::name, #name, entry),
    QUELM_CONTROLS(QUELM_CONTROL_ROW)
#undef QUELM_CONTROL_ROW
};

constexpr bool wellFormed()
{
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ControlValue &v = table[i];
        // Lookups use the enum value as the index, so a row out of order would return another
        // control's entry.
        if (v.control != static_cast<Ctl>(i)) return false;
        // A radio button's partner names it back; a scroll bar writes a text of the table.
        if (v.kind == ValueKind::Choice && table[static_cast<std::size_t>(v.partner)].partner != v.control)
            return false;
        if (v.kind == ValueKind::Position && (v.shows == Ctl::Count || !v.pattern ||
                                              v.minimum > v.defaultNumber || v.defaultNumber > v.maximum))
            return false;
        // A stored number needs a default text, because a missing key takes its value from there.
        if ((v.kind == ValueKind::Number || v.kind == ValueKind::WholeNumber) && v.section && !v.defaultText)
            return false;
    }
    return true;
}
static_assert(wellFormed());

// The length is deduced from the rows. Both these rows and the Placement enumerators expand from
// QUELM_PLACEMENTS, which keeps their order the same for placementEntry.
constexpr std::array placements{
#define QUELM_PLACEMENT_ROW(name, key, defaultValue, start, about)                                           \
    PlacementValue{Placement::name, layout, key, defaultValue, start, about},
    QUELM_PLACEMENTS(QUELM_PLACEMENT_ROW)
#undef QUELM_PLACEMENT_ROW
};

// The scroll bar that writes a label's text.
Ctl shownBy(Ctl text)
{
    // The first matching bar in table order wins; Ctl::Count means that no bar writes this text.
    for (const ControlValue &v : table)
        if (v.kind == ValueKind::Position && v.shows == text) return v.control;
    return Ctl::Count;
}

} // namespace

std::span<const ControlValue> controlTable()
{
    return table;
}

const ControlValue &controlEntry(Ctl control)
{
    // The check disappears when NDEBUG is defined, so a caller that may hold Ctl::Count must test
    // first, as controlName and controlValue do.
    assert(control < Ctl::Count);
    return table[static_cast<std::size_t>(control)];
}

const char *controlName(Ctl control)
{
    return control < Ctl::Count ? controlEntry(control).name : "(no control)";
}

const ControlValue *controlValue(Ctl control)
{
    if (control >= Ctl::Count) return nullptr;
    const ControlValue &v = controlEntry(control);
    return v.section ? &v : nullptr;
}

ScrollRange scrollRange(Ctl scroll)
{
    const ControlValue *v = controlValue(scroll);
    assert(v && v->kind == ValueKind::Position);
    // Where the assertion is compiled out, a control that is not a stored scroll bar gets an empty
    // range instead of a null dereference.
    if (!v || v->kind != ValueKind::Position) return {0, 0};
    return {v->minimum, v->maximum};
}

std::string shownText(Ctl scroll, int position, std::string_view separator)
{
    const ControlValue &v = controlEntry(scroll);
    assert(v.kind == ValueKind::Position);
    // perShown is a double, so the division keeps the fraction: position 5 in half degrees gives 5
    // / 2 = 2.5, not 2.
    return formatFixed(v.pattern, position / unitWords(v.unit).perShown, separator);
}

std::string startText(Ctl control, std::string_view separator)
{
    const ControlValue &v = controlEntry(control);
    // A fixed text is returned as written, without applying the separator; only text formatted
    // from a bar uses it.
    if (v.startText) return v.startText;
    const Ctl bar = shownBy(control);
    // Using the bar's own start position keeps the label and the bar in agreement when the form is
    // built. A control with neither a text nor a bar gives an empty string.
    return bar == Ctl::Count ? std::string() : shownText(bar, startNumber(bar), separator);
}

int startNumber(Ctl control)
{
    return controlEntry(control).startNumber;
}

std::string defaultText(Ctl control, std::string_view separator)
{
    const ControlValue &v = controlEntry(control);
    // An unstored control, or a stored one without a default text, falls back to what the form
    // starts with.
    return v.section && v.defaultText ? std::string(v.defaultText) : startText(control, separator);
}

int defaultNumber(Ctl control)
{
    const ControlValue &v = controlEntry(control);
    return v.section ? v.defaultNumber : v.startNumber;
}

std::string fieldPlace(Ctl control)
{
    const ControlValue &v = controlEntry(control);
    if (!v.caption) return {};
    // Group and page are each left out when null, so a caption alone gives just the quoted caption
    // after "in".
    std::string place = std::string("in \"") + v.caption + '"';
    if (v.group) place += std::string(" (") + v.group + ')';
    if (v.page) place += std::string(" on the page \"") + v.page + '"';
    return place;
}

std::span<const PlacementValue> placementTable()
{
    return placements;
}

const PlacementValue &placementEntry(Placement placement)
{
    return placements[static_cast<std::size_t>(placement)];
}

UnitWords unitWords(Unit unit)
{
    // Each perShown must stay non-zero, since shownText divides by it. There is no default case,
    // which lets compilers warn about an enumerator without one; the return after the switch
    // covers values outside the enum.
    switch (unit) {
    case Unit::None:
        return {"", 1, Unit::None, ""};
    case Unit::HalfDegrees:
        return {"half degrees", 2, Unit::Degrees, "the angle in degrees is the value / 2"};
    case Unit::Hundredths:
        return {"hundredths", 100, Unit::None, "the number shown is the value / 100"};
    case Unit::Degrees:
        return {"degrees", 1, Unit::Degrees, "whole degrees"};
    case Unit::QuarterCentimetres:
        return {"quarter centimetres", 4, Unit::Centimetres, "the distance in cm is the value / 4"};
    case Unit::Centimetres:
        return {"cm", 1, Unit::Centimetres, "centimetres"};
    case Unit::Sixtieths:
        return {"sixtieths", 60, Unit::Factor, "the factor shown is the value / 60"};
    // A real unit, a number of dots, unlike Ctl::Count, which serves as the table's size and as
    // the mark for no control.
    case Unit::Count:
        return {"count", 1, Unit::Count, "a number of dots"};
    case Unit::Factor:
        return {"factor", 1, Unit::Factor, "a multiplier, 1 leaving things as they are"};
    case Unit::Pixels:
        return {"pixels", 1, Unit::Pixels, "pixels of the screen"};
    }
    return {"", 1, Unit::None, ""};
}

} // namespace quelm::chain
