#include "app/undo_steps.h"

#include "chain/undo_history.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace quelm::app {

UndoSteps::UndoSteps(QWidget *window, chain::UndoHistory &history) : window_(window), history_(history)
{
    qApp->installEventFilter(this);
}

UndoSteps::~UndoSteps()
{
    qApp->removeEventFilter(this);
}

bool UndoSteps::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !window_ || widget->window() != window_) return false;
    const bool edit = qobject_cast<QLineEdit *>(widget) != nullptr;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (edit) history_.begin();
        break;
    case QEvent::FocusOut:
        if (edit) history_.end();
        break;
    case QEvent::KeyPress:
        if (!edit) {
            history_.begin();
        } else if (const int key = static_cast<QKeyEvent *>(event)->key();
                   key == Qt::Key_Return || key == Qt::Key_Enter) {
            // What is typed after Enter is a step of its own.
            history_.begin();
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // In an edit, the mouse only moves within the text its step began with.
        if (!edit) history_.begin();
        break;
    default:
        break;
    }
    return false;
}

} // namespace quelm::app
