#pragma once

#include "chain/compute_angles.h"
#include "chain/control_store.h"
#include "chain/program_state.h"
#include "chain/reactions.h"
#include "chain/shell.h"
#include "panel/guard.h"
#include "panel/widget_controls.h"

#include <QStringList>

// The program as a page sees it, for building one page alone: the store with the pages' reactions,
// the real angle computations, and counts of the pictures it asks to redraw instead of the
// pictures. Error boxes are recorded, not shown.
class FakeShell : public quelm::chain::Shell {
  public:
    quelm::chain::ControlStore store;
    quelm::chain::ProgramState state;
    quelm::chain::Reactions reactions{*this};
    quelm::panel::WidgetControls widgets{store};
    QStringList reports;
    FakeShell()
    {
        previous_ = quelm::panel::guard::setReporter([this](const QString &m) { reports << m; });
    }
    ~FakeShell() override { quelm::panel::guard::setReporter(previous_); }
    quelm::chain::ControlStore &controls() override { return store; }
    void computeHHAngles() override
    {
        quelm::chain::computeHHAngles(store, state.currentAngles, state.displayScale);
    }
    void computeCSHHAngles() override { quelm::chain::computeCSHHAngles(store, state.referenceAngles); }
    void refreshDisplay() override { ++state.displayRepaints; }
    void FullRefresh() override
    {
        refreshDisplay();
        ++state.eyesRepaints;
    }
    bool &copyingToReference() override { return state.copyingToReference; }

  private:
    quelm::panel::guard::Reporter previous_;
};
