#pragma once

#include <QObject>

class QKeyEvent;

namespace quelm::panel {

// Whether a key pressed in one of the digit-only edits may reach the edit: typed characters of
// code 21 or more pass only when they are the digits 0 to 9; control characters (backspace, tab,
// return) pass, whatever the modifiers. Ctrl shortcuts such as paste are not typing and pass, so
// pasted text is not filtered.
bool targetPlaneHeightKeyPress(const QKeyEvent &event);

// The filter object that applies targetPlaneHeightKeyPress to every edit it is installed on.
class DigitKeyFilter : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quelm::panel
