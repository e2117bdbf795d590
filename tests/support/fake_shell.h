#pragma once

#include "chain/compute_angles.h"
#include "chain/program_state.h"
#include "panel/guard.h"
#include "panel/shell.h"
#include "panel/widget_controls.h"

#include <QCheckBox>
#include <QStringList>

// The program as a page sees it, for building one page alone: the real angle computations over
// the page's own widgets, and counts of the pictures it asks to redraw instead of the pictures.
// Nothing follows the current posture (the Reference page's box stays unticked). Error boxes are
// recorded, not shown.
class FakeShell : public quelm::panel::Shell {
  public:
    quelm::panel::WidgetControls widgets;
    quelm::chain::ProgramState state;
    QStringList reports;

    FakeShell()
    {
        previous_ = quelm::panel::guard::setReporter([this](const QString &m) { reports << m; });
        widgets.bind(quelm::chain::Ctl::CSEpipolar, &follow_);
    }
    ~FakeShell() override { quelm::panel::guard::setReporter(previous_); }

    quelm::chain::Controls &controls() override { return widgets; }
    void computeHHAngles() override
    {
        quelm::chain::computeHHAngles(widgets, state.currentAngles, state.displayScale);
    }
    void computeCSHHAngles() override { quelm::chain::computeCSHHAngles(widgets, state.referenceAngles); }
    void refreshDisplay() override { ++state.displayRepaints; }
    void FullRefresh() override
    {
        refreshDisplay();
        ++state.eyesRepaints;
    }
    bool &copyingToReference() override { return state.copyingToReference; }

  private:
    quelm::panel::guard::Reporter previous_;
    QCheckBox follow_;
};
