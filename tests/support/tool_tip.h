#pragma once

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

// What the pointer resting on a widget shows; empty when no tip is shown.
inline QString tipShownFor(QWidget *w)
{
    QToolTip::hideText();
    QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(w, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The window of the tip on show.
inline QLabel *tipWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            if (auto *label = qobject_cast<QLabel *>(w)) return label;
    return nullptr;
}
