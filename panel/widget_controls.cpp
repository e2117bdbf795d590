/*
 * Keeps a table from control names to the panel's widgets and reads or writes a control through
 * it. Binding fills a slot. Named reads and writes then go through checked(), which throws on an
 * empty slot, and cast the widget to the Qt class they need, throwing std::logic_error if it is of
 * another kind. Writes are passed on to the global setters of the same names, so a control has to
 * be bound before it is used.
 */
#include "panel/widget_controls.h"

#include "chain/control_values.h"
#include "panel/set_value.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <stdexcept>

// The pointer is stored without taking ownership. Binding a name again replaces its widget, and
// binding null makes the name unbound.
void WidgetControls::bind(Ctl name, QWidget *widget)
{
    widgets_[static_cast<std::size_t>(name)] = widget;
}

void WidgetControls::bindAtStart(Ctl name, QWidget *widget)
{
    bind(name, widget);
    // Holds back the widget's signals until the function returns, so setting the start runs no
    // slot.
    const QSignalBlocker quiet(widget);
    const ControlValue &v = controlEntry(name);
    switch (v.kind) {
    case ValueKind::Position:
        // QScrollBar clamps to its range, so the range must be set before binding: with Qt's
        // default of 0 to 99, a start of 150 would become 99.
        if (auto *bar = qobject_cast<QScrollBar *>(widget)) bar->setValue(startNumber(name));
        break;
    case ValueKind::Tick:
    case ValueKind::Choice:
        // This bypasses RadioButton::setSelected(), so a partner is not cleared here; the starts
        // themselves must leave a pair consistent.
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setChecked(startNumber(name) != 0);
        break;
    case ValueKind::Number:
    case ValueKind::WholeNumber:
        if (auto *edit = qobject_cast<QLineEdit *>(widget)) edit->setText(startText(name));
        if (auto *label = qobject_cast<QLabel *>(widget)) label->setText(startText(name));
        break;
    }
}

QWidget *WidgetControls::checked(Ctl name) const
{
    QWidget *w = widgets_[static_cast<std::size_t>(name)];
    if (!w) throw std::logic_error(std::string("control ") + controlName(name) + " is not bound");
    return w;
}

QString WidgetControls::text(Ctl name) const
{
    QWidget *w = checked(name);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) return edit->text();
    if (auto *label = qobject_cast<QLabel *>(w)) return label->text();
    throw std::logic_error("control has no text");
}

void WidgetControls::setText(Ctl name, const QString &text)
{
    auto *edit = qobject_cast<QLineEdit *>(checked(name));
    if (!edit) throw std::logic_error("control is not an edit");
    ::setText(edit, text);
}

bool WidgetControls::ticked(Ctl name) const
{
    auto *button = qobject_cast<QAbstractButton *>(checked(name));
    if (!button) throw std::logic_error("control is not a button");
    return button->isChecked();
}

void WidgetControls::setTicked(Ctl name, bool on)
{
    QWidget *w = checked(name);
    // A plain QRadioButton matches neither cast and throws, although ticked() can read one.
    if (auto *radio = qobject_cast<RadioButton *>(w)) return ::setSelected(radio, on);
    if (auto *box = qobject_cast<QCheckBox *>(w)) return ::setTicked(box, on);
    throw std::logic_error("control is not a check box or radio button");
}

int WidgetControls::position(Ctl name) const
{
    auto *bar = qobject_cast<QScrollBar *>(checked(name));
    if (!bar) throw std::logic_error("control is not a scroll bar");
    return bar->value();
}

void WidgetControls::setPosition(Ctl name, int position)
{
    auto *bar = qobject_cast<QScrollBar *>(checked(name));
    if (!bar) throw std::logic_error("control is not a scroll bar");
    ::setPosition(bar, position);
}
