/*
 * Remembers a window and its focus widget on construction and restores both on destruction,
 * skipping a window hidden or deleted meanwhile.
 */
#include "app/focus_return.h"

#include <QApplication>

namespace quelm::app {

FocusReturn::FocusReturn(QWidget *window) : window_(window ? window : QApplication::activeWindow())
{
    if (window_) widget_ = window_->focusWidget();
}

FocusReturn::~FocusReturn()
{
    if (!window_ || !window_->isVisible()) return;
    window_->activateWindow();
    if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

} // namespace quelm::app
