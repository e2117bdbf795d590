#pragma once

#include <QString>

class QLineEdit;
class QScrollBar;
class QCheckBox;

namespace quelm::panel {

class RadioButton;

// The program's own changes of a control. Each fires the control's notification at once (only on
// a real change) and then rethrows a failure that a handler fired by it stored.
void setText(QLineEdit *edit, const QString &text);
void setPosition(QScrollBar *bar, int position);
void setTicked(QCheckBox *box, bool ticked);
void setSelected(RadioButton *button, bool selected);

} // namespace quelm::panel
