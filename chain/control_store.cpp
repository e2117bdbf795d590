/*
 * Keeps the state of all controls in one array of slots and tells others when a slot changes. A
 * setter drops a write that changes nothing, stores the new value, then calls `show` for the
 * watchers alone or `changed` for the watchers and then the reaction. Since the value is stored
 * before either runs, both may read the store or write to it again from inside the call.
 */
#include "chain/control_store.h"

#include "chain/control_values.h"

#include <algorithm>
#include <utility>

namespace quelm::chain {

ControlStore::ControlStore(std::string separator, Start start) : separator_(std::move(separator))
{
    for (const ControlValue &v : controlTable()) {
        Slot &s = slot(v.control);
        const bool form = start == Start::Form;
        s.text = form ? startText(v.control, separator_) : defaultText(v.control, separator_);
        const int number = form ? startNumber(v.control) : defaultNumber(v.control);
        // The table's one number lands in the field that fits the control's kind; the other field
        // stays 0 or false.
        s.position = v.kind == ValueKind::Position ? number : 0;
        s.ticked = (v.kind == ValueKind::Tick || v.kind == ValueKind::Choice) && number != 0;
        s.enabled = v.startEnabled;
    }
}

void ControlStore::show(Ctl control, Aspect aspect)
{
    // A watcher may watch or unwatch while it is told; those it adds hear of the next change.
    for (std::size_t i = 0, n = watchers_.size(); i < n && i < watchers_.size(); ++i) {
        // Called through a copy, since the watcher may add to or erase from the vector and so move
        // or destroy the entry being run.
        const Watcher watcher = watchers_[i].second;
        watcher(control, aspect);
    }
}

void ControlStore::changed(Ctl control, Aspect aspect)
{
    show(control, aspect);
    // The flag is read after the watchers have run, so one that detaches the control also keeps
    // this change from the reaction.
    if (reaction_ && slot(control).notifies) reaction_(control);
}

void ControlStore::setText(Ctl control, std::string_view text)
{
    Slot &s = slot(control);
    // Ends the round trip when a reaction writes back the text already held.
    if (s.text == text) return;
    s.text.assign(text);
    changed(control, Aspect::Text);
}

void ControlStore::setTicked(Ctl control, bool ticked)
{
    Slot &s = slot(control);
    const ControlValue &v = controlEntry(control);
    if (v.kind == ValueKind::Choice) {
        if (!ticked) {
            // Clearing a radio button is no choice of the user's: nothing reacts.
            if (!s.ticked) return;
            s.ticked = false;
            show(control, Aspect::Tick);
            return;
        }
        if (s.ticked) return;
        // The partner is cleared first, so the reaction sees the pair as it now stands.
        Slot &partner = slot(v.partner);
        if (partner.ticked) {
            partner.ticked = false;
            show(v.partner, Aspect::Tick);
        }
    } else if (s.ticked == ticked) {
        return;
    }
    s.ticked = ticked;
    changed(control, Aspect::Tick);
}

void ControlStore::setPosition(Ctl control, int position)
{
    const ControlValue &v = controlEntry(control);
    // Clamped before the comparison: with a range of 0 to 80 and the bar at 80, a request for 95
    // becomes 80 and nobody is told.
    if (v.kind == ValueKind::Position) position = std::clamp(position, v.minimum, v.maximum);
    Slot &s = slot(control);
    if (s.position == position) return;
    s.position = position;
    changed(control, Aspect::Position);
}

void ControlStore::setEnabled(Ctl control, bool enabled)
{
    Slot &s = slot(control);
    if (s.enabled == enabled) return;
    s.enabled = enabled;
    show(control, Aspect::Enabled);
}

void ControlStore::setNotifies(Ctl control, bool notifies)
{
    slot(control).notifies = notifies;
}

void ControlStore::restore(const Snapshot &snapshot)
{
    // Every value is in place before a watcher hears of one, so that none sees a state half
    // restored.
    const Snapshot was = std::exchange(slots_, snapshot);
    // The notification flag comes back with the rest but has no aspect, so its change is not
    // shown.
    for (const ControlValue &v : controlTable()) {
        const Slot &before = was[static_cast<std::size_t>(v.control)];
        const Slot &now = slot(v.control);
        if (before.text != now.text) show(v.control, Aspect::Text);
        if (before.position != now.position) show(v.control, Aspect::Position);
        if (before.ticked != now.ticked) show(v.control, Aspect::Tick);
        if (before.enabled != now.enabled) show(v.control, Aspect::Enabled);
    }
}

std::size_t ControlStore::watch(Watcher watcher)
{
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    // Numbers only count up, so an old one given to `unwatch` again does not remove a later
    // watcher.
    return nextWatcher_++;
}

void ControlStore::unwatch(std::size_t id)
{
    std::erase_if(watchers_, [id](const auto &w) { return w.first == id; });
}

} // namespace quelm::chain
