#include "panel/hint.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace quelm::panel {

namespace {

constexpr const char *hiddenHint = "quelmHiddenHint";

// The tool tip on show: the toolkit's one window of that kind.
QLabel *shownTip()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->windowType() == Qt::ToolTip && w->isVisible())
            if (auto *label = qobject_cast<QLabel *>(w)) return label;
    return nullptr;
}

// The toolkit lays a plain tool tip out on one line; this one wraps at hintWidth and is placed
// again as the toolkit places a tip: right of and below the pointer where there is room, else on
// the other side.
void wrap(QLabel *tip, QPoint pointer)
{
    if (tip->width() <= hintWidth) return;
    const QRect line = tip->geometry();
    tip->setWordWrap(true);
    const QSize size(hintWidth, tip->heightForWidth(hintWidth));
    const QRect screen = tip->screen()->geometry();
    int x = pointer.x() + 2;
    if (x + size.width() > screen.right() + 1) x -= 4 + size.width();
    int y = line.top();
    if (y < pointer.y())
        y = line.bottom() + 1 - size.height();
    else if (y + size.height() > screen.bottom() + 1)
        y -= 24 + size.height();
    x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - size.width()));
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    tip->setGeometry(QRect(QPoint(x, y), size));
}

class HintPresenter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() != QEvent::ToolTip || !widget) return QObject::eventFilter(watched, event);
        if (widget->property(hiddenHint).toBool()) return true;
        // Without a hint of its own the widget passes the request on to its parent.
        if (widget->toolTip().isEmpty()) return false;
        const QPoint pointer = static_cast<QHelpEvent *>(event)->globalPos();
        QToolTip::showText(pointer, widget->toolTip(), widget, QRect(), widget->toolTipDuration());
        if (QLabel *tip = shownTip()) wrap(tip, pointer);
        return true;
    }
};

HintPresenter *presenter()
{
    static QPointer<HintPresenter> instance;
    if (!instance) instance = new HintPresenter(qApp);
    return instance;
}

} // namespace

void setHint(QWidget *widget, const QString &text, HintShown shown)
{
    widget->setToolTip(text);
    widget->setProperty(hiddenHint, shown == HintShown::no);
    widget->installEventFilter(presenter());
}

} // namespace quelm::panel
