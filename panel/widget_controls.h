#pragma once

#include "chain/control_store.h"
#include "panel/guard.h"

#include <array>
#include <cstddef>

class QWidget;

namespace quelm::panel {

// The widgets of the control panel bound to the store, by name. A bound widget shows the store's
// value (its text, position, tick and whether it is enabled) from the binding on and at every
// change; a change of the widget's own (the user's edit, scroll, click or tick, or a program's
// set_value.h) goes into the store, whose reactions run then, inside the error boundary.
class WidgetControls : public Fields {
  public:
    explicit WidgetControls(chain::ControlStore &store);
    virtual ~WidgetControls();
    WidgetControls(const WidgetControls &) = delete;
    WidgetControls &operator=(const WidgetControls &) = delete;

    void bind(chain::Ctl name, QWidget *widget);
    QWidget *widget(chain::Ctl name) const override { return widgets_[static_cast<std::size_t>(name)]; }
    chain::ControlStore &store() const { return store_; }

  private:
    void show(chain::Ctl name, chain::Aspect aspect) const;
    chain::ControlStore &store_;
    std::size_t watcher_;
    std::array<QWidget *, chain::controlCount> widgets_{};
};

} // namespace quelm::panel
