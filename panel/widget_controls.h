#pragma once

#include "chain/controls.h"

#include <array>

class QWidget;

namespace quelm::panel {

// The Controls interface over the widgets of the control panel. Each page binds its own controls
// by name; reads and writes then go straight to the widgets, writes through the program's setters
// so that the widgets' handlers run at that moment.
class WidgetControls : public chain::Controls {
  public:
    void bind(chain::Ctl name, QWidget *widget);
    // Binds a control of the form and gives the widget the control's start from the table of
    // controls (its text, tick or position), before any handler is connected.
    void bindAtStart(chain::Ctl name, QWidget *widget);
    QWidget *widget(chain::Ctl name) const { return widgets_[static_cast<std::size_t>(name)]; }

    QString text(chain::Ctl) const override;
    void setText(chain::Ctl, const QString &) override;
    bool ticked(chain::Ctl) const override;
    void setTicked(chain::Ctl, bool) override;
    int position(chain::Ctl) const override;
    void setPosition(chain::Ctl, int) override;

  private:
    QWidget *checked(chain::Ctl name) const;
    std::array<QWidget *, static_cast<std::size_t>(chain::Ctl::Count)> widgets_{};
};

} // namespace quelm::panel
