#pragma once

#include "chain/ctl.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quelm::chain {

// What of a control changed, for whoever shows it.
enum class Aspect { Text, Position, Tick, Enabled };

// The program's state: every control of the table of controls with its text (UTF-8), its scroll
// position, its tick, whether it is enabled and whether its change notification is attached. The
// windows show it and the frames without windows are drawn from it alike; it knows nothing of
// either.
//
// A change that changes something is first shown to the watchers (the widgets that show the
// control), then, while the control's notification is attached, handed to the reaction (the pages'
// handlers), which may change further controls at once. A failure of the reaction leaves the new
// value in place and goes to whoever made the change, as far up as the first change made from
// outside.
class ControlStore {
  public:
    // Where the values start: the form's start, or what a first start without a settings file
    // shows (the settings file's defaults).
    enum class Start { Form, Defaults };
    // The decimal separator (UTF-8) of the texts that the program writes: the scroll bars' texts,
    // the alignments' and the export's numbers.
    explicit ControlStore(std::string separator = ".", Start start = Start::Form);
    ControlStore &operator=(const ControlStore &) = delete;

    const std::string &separator() const { return separator_; }

    const std::string &text(Ctl control) const { return slot(control).text; }
    // A check box ticked, or a radio button selected.
    bool ticked(Ctl control) const { return slot(control).ticked; }
    int position(Ctl control) const { return slot(control).position; }
    bool enabled(Ctl control) const { return slot(control).enabled; }
    bool notifies(Ctl control) const { return slot(control).notifies; }

    void setText(Ctl control, std::string_view text);
    // A check box's state; for a radio button, true selects it (clearing its partner without a
    // reaction) and false clears it without a reaction.
    void setTicked(Ctl control, bool ticked);
    // Within the scroll bar's range, as the bar would take it.
    void setPosition(Ctl control, int position);
    void setEnabled(Ctl control, bool enabled);
    // Attaches or detaches the control's change notification; its watchers still see every change.
    void setNotifies(Ctl control, bool notifies);

    // Every control's values (text, position, tick, enabled state, notification), nothing else.
    struct Values {
        std::string text;
        int position = 0;
        bool ticked = false;
        bool enabled = true;
        bool notifies = true;
        bool operator==(const Values &) const = default;
    };
    using Snapshot = std::array<Values, controlCount>;
    Snapshot snapshot() const { return slots_; }
    // Puts every control back to the values of SNAPSHOT without a reaction: what it gives back is
    // a state the program stood in, not a change of the user's. The watchers still see every
    // change, so that whatever shows a control shows it.
    void restore(const Snapshot &snapshot);

    using Reaction = std::function<void(Ctl)>;
    void setReaction(Reaction reaction) { reaction_ = std::move(reaction); }

    using Watcher = std::function<void(Ctl, Aspect)>;
    // Returns a number for unwatch.
    std::size_t watch(Watcher watcher);
    void unwatch(std::size_t id);

  protected:
    // The values alone, without the reaction and the watchers, which belong to the one they watch.
    ControlStore(const ControlStore &other) : separator_(other.separator_), slots_(other.slots_) {}

  private:
    using Slot = Values;
    const Slot &slot(Ctl control) const { return slots_[static_cast<std::size_t>(control)]; }
    Slot &slot(Ctl control) { return slots_[static_cast<std::size_t>(control)]; }
    void show(Ctl control, Aspect aspect);
    void changed(Ctl control, Aspect aspect);

    std::string separator_;
    Snapshot slots_{};
    Reaction reaction_;
    std::vector<std::pair<std::size_t, Watcher>> watchers_;
    std::size_t nextWatcher_ = 0;
};

} // namespace quelm::chain
