#pragma once

#include <QPointer>
#include <QWidget>

namespace quelm::app {

// Gives the keyboard focus back, when it goes out of scope, to a window and to the widget in it
// that had the focus when it was made. A modal dialog hands the focus to a window of the window
// manager's choosing when it closes (usually the control window), so a key typed next would land
// in one of its edits instead of where the user was.
class FocusReturn {
  public:
    // The active window by default.
    explicit FocusReturn(QWidget *window = nullptr);
    ~FocusReturn();
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

  private:
    QPointer<QWidget> window_;
    QPointer<QWidget> widget_;
};

} // namespace quelm::app
