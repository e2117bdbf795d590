/*
 * Two stacks hold before-and-after snapshots: end() puts a closed step on undone_, and undo() and
 * redo() move steps between the stacks, restoring one side of each.
 */
#include "chain/undo_history.h"

#include <utility>

namespace quelm::chain {

void UndoHistory::begin()
{
    end();
    before_ = store_.snapshot();
}

void UndoHistory::end()
{
    if (!before_) return;
    ControlStore::Snapshot before = std::move(*before_);
    before_.reset();
    ControlStore::Snapshot after = store_.snapshot();
    if (after == before) return;
    if (undone_.size() == limit) undone_.erase(undone_.begin());
    undone_.push_back({std::move(before), std::move(after)});
    redone_.clear();
}

bool UndoHistory::undo()
{
    // Changes still in an open step become the step that is taken back here.
    end();
    if (undone_.empty()) return false;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    store_.restore(step.before);
    redone_.push_back(std::move(step));
    return true;
}

bool UndoHistory::redo()
{
    // If the open step changed the store, end() has just emptied redone_, so this returns false.
    end();
    if (redone_.empty()) return false;
    Step step = std::move(redone_.back());
    redone_.pop_back();
    store_.restore(step.after);
    undone_.push_back(std::move(step));
    return true;
}

} // namespace quelm::chain
