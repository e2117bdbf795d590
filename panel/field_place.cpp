#include "panel/field_place.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// The tab widget whose page holds the widget, and that page.
std::pair<QTabWidget *, QWidget *> pageOf(const QWidget *widget)
{
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        // A tab widget's pages are the children of its stack.
        auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0) return {tabs, w};
    }
    return {nullptr, nullptr};
}

const QGroupBox *groupOf(const QWidget *widget)
{
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget())
        if (auto *group = qobject_cast<const QGroupBox *>(w)) return group;
    return nullptr;
}

} // namespace

QString fieldPlace(const QWidget *field)
{
    const QString caption = field->accessibleName();
    if (caption.isEmpty()) return {};
    QString place = QStringLiteral("in \"%1\"").arg(caption);
    if (const QGroupBox *group = groupOf(field); group && !group->title().isEmpty())
        place += QStringLiteral(" (%1)").arg(group->title());
    if (const auto [tabs, page] = pageOf(field); tabs)
        place += QStringLiteral(" on the page \"%1\"").arg(tabs->tabText(tabs->indexOf(page)));
    return place;
}

void showField(QWidget *field)
{
    // Outer tab widgets first, so that each page is shown inside a page that is shown.
    std::vector<std::pair<QTabWidget *, QWidget *>> pages;
    for (auto found = pageOf(field); found.first; found = pageOf(found.first)) pages.push_back(found);
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) it->first->setCurrentWidget(it->second);

    QWidget *window = field->window();
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
    if (!field->isEnabled()) return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->deselect();
        edit->end(false);
    }
}
