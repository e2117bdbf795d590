#pragma once

#include "chain/controls.h"

#include <array>

class QWidget;

// The Controls interface over the widgets of the control panel. Each page binds its own controls
// by name; reads and writes then go straight to the widgets, writes through the program's setters
// so that the widgets' handlers run at that moment.
class WidgetControls : public quelm::chain::Controls {
  public:
    void bind(quelm::chain::Ctl name, QWidget *widget);
    // Binds a control of the form and gives the widget the control's start from the table of
    // controls (its text, tick or position), before any handler is connected.
    void bindAtStart(quelm::chain::Ctl name, QWidget *widget);
    QWidget *widget(quelm::chain::Ctl name) const { return widgets_[static_cast<std::size_t>(name)]; }

    QString text(quelm::chain::Ctl) const override;
    void setText(quelm::chain::Ctl, const QString &) override;
    bool ticked(quelm::chain::Ctl) const override;
    void setTicked(quelm::chain::Ctl, bool) override;
    int position(quelm::chain::Ctl) const override;
    void setPosition(quelm::chain::Ctl, int) override;

  private:
    QWidget *checked(quelm::chain::Ctl name) const;
    std::array<QWidget *, static_cast<std::size_t>(quelm::chain::Ctl::Count)> widgets_{};
};
