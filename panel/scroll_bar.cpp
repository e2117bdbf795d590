#include "panel/scroll_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace quelm::panel {

namespace {

// The toolkit's style with a thumb that can be found: never shorter than the bar is thick, and
// drawn in a colour of its own over whatever the style drew there.
class ThumbStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric != PM_ScrollBarSliderMin) return value;
        return std::max(value, QProxyStyle::pixelMetric(PM_ScrollBarExtent, option, widget));
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider) ||
            bar->maximum == bar->minimum)
            return;
        const QRect thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty()) return;
        const QPalette &palette = bar->palette;
        const bool enabled = bar->state & State_Enabled;
        const bool pressed = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
        QColor fill = palette.color(QPalette::Dark), edge = palette.color(QPalette::Shadow);
        if (enabled && (bar->state & State_HasFocus)) {
            fill = palette.color(QPalette::Highlight);
            edge = fill.darker(140);
        }
        if (enabled && pressed) fill = fill.darker(125);
        painter->save();
        painter->setPen(edge);
        painter->setBrush(fill);
        painter->drawRect(thumb.adjusted(0, 0, -1, -1));
        painter->restore();
    }
};

QStyle *thumbStyle()
{
    static QPointer<ThumbStyle> style;
    if (!style) {
        style = new ThumbStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

} // namespace

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setStyle(thumbStyle());
}

// The toolkit inverts a scroll bar's controls so that Down and Page Down move a vertical one down;
// on a horizontal bar that would send Left toward the end.
void ScrollBar::keyPressEvent(QKeyEvent *event)
{
    const bool left = event->key() == Qt::Key_Left, right = event->key() == Qt::Key_Right;
    if (orientation() == Qt::Horizontal && (left || right)) {
        triggerAction(right != isRightToLeft() ? SliderSingleStepAdd : SliderSingleStepSub);
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

} // namespace quelm::panel
