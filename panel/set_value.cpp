/*
 * Wraps four Qt setters so that a failure caught in a slot during the synchronous signal comes
 * back out in the caller, because an exception must not cross Qt's signal delivery.
 */
#include "panel/set_value.h"

#include "panel/guard.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

namespace quelm::panel {

void setText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    guard::rethrowPending();
}

void setPosition(QScrollBar *bar, int position)
{
    bar->setValue(position);
    guard::rethrowPending();
}

void setTicked(QCheckBox *box, bool ticked)
{
    box->setChecked(ticked);
    guard::rethrowPending();
}

void setSelected(RadioButton *button, bool selected)
{
    button->setSelected(selected);
    guard::rethrowPending();
}

} // namespace quelm::panel
