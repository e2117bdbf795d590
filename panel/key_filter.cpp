#include "panel/key_filter.h"

#include <QKeyEvent>

namespace quelm::panel {

bool targetPlaneHeightKeyPress(const QKeyEvent &event)
{
    // Ctrl and Ctrl+Shift make shortcuts (copy, cut, paste, undo, select all): the edit types
    // nothing for them. With any other modifier (Alt, Super, Ctrl+Alt, the keypad) it types the
    // key's character, which the rule below then judges as a plain one.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return true;
    // X11 gives the Delete key the text DEL (127); it edits, it does not type.
    if (event.key() == Qt::Key_Delete) return true;
    const QString text = event.text();
    for (const QChar ch : text) {
        const bool digit = ch >= u'0' && ch <= u'9';
        if (ch.unicode() >= 21 && !digit) return false;
    }
    return true;
}

bool DigitKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !targetPlaneHeightKeyPress(*static_cast<QKeyEvent *>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace quelm::panel
