#pragma once

#include "chain/controls.h"

#include <array>

class QWidget;

// The Controls interface over the widgets of the control panel. Each page binds its own controls
// by name; reads and writes then go straight to the widgets, writes through the program's setters
// so that the widgets' handlers run at that moment.
class WidgetControls : public Controls {
  public:
    void bind(Ctl name, QWidget *widget);
    // Binds a control of the form and gives the widget the control's start from the table of
    // controls (its text, tick or position), before any handler is connected.
    void bindAtStart(Ctl name, QWidget *widget);
    QWidget *widget(Ctl name) const { return widgets_[static_cast<std::size_t>(name)]; }

    QString text(Ctl) const override;
    void setText(Ctl, const QString &) override;
    bool ticked(Ctl) const override;
    void setTicked(Ctl, bool) override;
    int position(Ctl) const override;
    void setPosition(Ctl, int) override;

  private:
    QWidget *checked(Ctl name) const;
    std::array<QWidget *, static_cast<std::size_t>(Ctl::Count)> widgets_{};
};
