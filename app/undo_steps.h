#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace quelm::chain {
class UndoHistory;
} // namespace quelm::chain

namespace quelm::app {

// Where the user's steps in the control window begin and end, for the history: an edit's step
// from the moment it gets the focus until Enter or until the focus leaves; any other control's
// from a press of a key or of the mouse button (a scroll bar's drag, a click of a caption or a
// button, a tick) until the next step begins, so that what its reactions change belongs to it.
// A step that changes nothing is dropped by the history. It watches the application's events
// without taking any.
class UndoSteps : public QObject {
  public:
    UndoSteps(QWidget *window, chain::UndoHistory &history);
    ~UndoSteps() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QPointer<QWidget> window_;
    chain::UndoHistory &history_;
};

} // namespace quelm::app
