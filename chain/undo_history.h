#pragma once

#include "chain/control_store.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quelm::chain {

// The user's steps on the store, to be undone and redone. A step holds the store's values from
// before and after it; it begins where the user's action begins (the caller decides where: a key
// on a scroll bar, a press of the mouse, an edit getting the focus) and ends where it ends, or at
// the latest where the next one begins, so that whatever the program changes in its wake (the
// reactions, the refresh's texts) belongs to it. A step that changed nothing is no step.
//
// Undoing puts the values back quietly (ControlStore::restore); recomputing what follows from them
// is the caller's.
class UndoHistory {
  public:
    // The most steps kept; the oldest go first.
    static constexpr std::size_t limit = 200;

    explicit UndoHistory(ControlStore &store) : store_(store) {}

    // Ends the step that is open, if any, and opens one from the store's values now.
    void begin();
    // Ends the step that is open, if any: kept when it changed the store, and then nothing undone
    // before it can be redone.
    void end();
    bool open() const { return before_.has_value(); }

    // Ends the open step, then puts the store back to before the last step (undo) or forward to
    // after the last one undone (redo). False, and the store untouched, when there is none.
    bool undo();
    bool redo();
    // The steps that undo and redo would take back and forth.
    std::size_t undoable() const { return undone_.size(); }
    std::size_t redoable() const { return redone_.size(); }

  private:
    struct Step {
        ControlStore::Snapshot before, after;
    };
    ControlStore &store_;
    std::optional<ControlStore::Snapshot> before_;
    std::vector<Step> undone_;
    std::vector<Step> redone_;
};

} // namespace quelm::chain
