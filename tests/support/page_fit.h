#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>

// What keeps a page of the control window tidy in its fixed client area: every control that shows
// lies wholly inside the page, no caption is cut off, and no two controls overlap. Returns the
// faults found, if any.
inline QStringList pageFaults(QTabWidget *pages, QWidget *page)
{
    pages->setCurrentWidget(page);
    // Shown, so that the style has polished every control and the layouts use their real sizes.
    pages->window()->show();
    page->layout()->activate();
    for (QLayout *l : page->findChildren<QLayout *>()) l->activate();

    QList<QWidget *> shown;
    for (QWidget *w : page->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
                             qobject_cast<QLineEdit *>(w) || qobject_cast<QScrollBar *>(w);
        if (control && w->isVisibleTo(page)) shown << w;
    }
    auto name = [](const QWidget *w) {
        if (auto *b = qobject_cast<const QAbstractButton *>(w)) return b->text();
        if (auto *l = qobject_cast<const QLabel *>(w))
            return l->text().isEmpty() ? QStringLiteral("picture") : l->text();
        if (auto *e = qobject_cast<const QLineEdit *>(w)) return QStringLiteral("edit '%1'").arg(e->text());
        return QStringLiteral("scroll bar");
    };
    QStringList faults;
    QList<QRect> rects;
    for (QWidget *w : shown) {
        const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
        if (!page->rect().contains(r)) faults << QStringLiteral("%1 leaves the page").arg(name(w));
        // A caption squeezed below the size it asks for is cut off.
        if (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)) {
            const bool clipped = w->hasHeightForWidth() ? w->height() < w->heightForWidth(w->width())
                                                        : w->width() < w->sizeHint().width() ||
                                                              w->height() < w->sizeHint().height();
            if (clipped)
                faults << QStringLiteral("%1 is cut off (%2 of %3 wide)")
                              .arg(name(w))
                              .arg(w->width())
                              .arg(w->sizeHint().width());
        }
        rects << r;
    }
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (rects[i].intersects(rects[j]))
                faults << QStringLiteral("%1 overlaps %2").arg(name(shown[i]), name(shown[j]));
    pages->window()->hide();
    return faults;
}
