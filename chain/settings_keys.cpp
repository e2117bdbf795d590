/*
 * Joins the window placements and the controls that have a section into one key table, built on
 * first use and shared by both public functions. settingKeys views it in file order;
 * settingsLoadOrder returns pointers into it, with torsion-law keys moved to the front of their
 * section. Neither copies a key, so both results rely on the table staying unchanged.
 */
#include "chain/settings_keys.h"

#include "chain/control_values.h"
#include "chain/posture_controls.h"

#include <algorithm>
#include <vector>

namespace quelm::chain {

using namespace quelm::format;

namespace {

SettingTarget targetOf(Placement placement)
{
    switch (placement) {
    case Placement::MainTop:
        return SettingTarget::MainTop;
    case Placement::MainLeft:
        return SettingTarget::MainLeft;
    case Placement::DisplayWidth:
        return SettingTarget::DisplayWidth;
    case Placement::DisplayHeight:
        return SettingTarget::DisplayHeight;
    }
    return SettingTarget::Control;
}

SettingType typeOf(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Position:
        return SettingType::Integer;
    case ValueKind::Tick:
    case ValueKind::Choice:
        return SettingType::Boolean;
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        return SettingType::Text;
    }
    return SettingType::Text;
}

bool isTorsionLaw(Ctl control)
{
    for (const PostureControls *p : {&currentPosture, &referencePosture})
        if (control == p->useDonders || control == p->custom || control == p->pickDonders) return true;
    return false;
}

// The window placements first, then the controls that the file holds, both in the order of the
// table of controls, which is the file's.
std::vector<SettingKey> makeKeys()
{
    std::vector<SettingKey> keys;
    // A placement belongs to no control, so Ctl::Count fills that field; check target before using
    // control.
    for (const PlacementValue &p : placementTable())
        keys.push_back({p.section, p.key, SettingType::Integer, targetOf(p.placement), Ctl::Count,
                        p.defaultNumber, nullptr, false});
    for (const ControlValue &v : controlTable()) {
        // A control without a section is not stored, so it gets no key.
        if (!v.section) continue;
        keys.push_back({v.section, v.key, typeOf(v.kind), SettingTarget::Control, v.control, v.defaultNumber,
                        v.defaultText, isTorsionLaw(v.control)});
    }
    return keys;
}

const std::vector<SettingKey> &keys()
{
    static const std::vector<SettingKey> all = makeKeys();
    return all;
}

} // namespace

std::span<const SettingKey> settingKeys()
{
    return keys();
}

std::vector<const SettingKey *> settingsLoadOrder()
{
    const std::vector<SettingKey> &all = keys();
    std::vector<const SettingKey *> order;
    for (auto first = all.begin(); first != all.end();) {
        // Sections are compared by pointer, not by text: the keys of a section form one run only
        // as neighbours that share the same pointer.
        auto last = first;
        while (last != all.end() && last->section == first->section) ++last;
        // Two passes keep the file order inside each group: a run of position A, law B, position C
        // is loaded as B, A, C.
        for (auto k = first; k != last; ++k)
            if (k->torsionLaw) order.push_back(&*k);
        for (auto k = first; k != last; ++k)
            if (!k->torsionLaw) order.push_back(&*k);
        first = last;
    }
    return order;
}

} // namespace quelm::chain
