#include "panel/widgets.h"

#include <QMouseEvent>
#include <QSignalBlocker>

namespace quelm::panel {

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && isEnabled())
        emit clicked();
}

RadioButton::RadioButton(const QString &text, QWidget *parent) : QRadioButton(text, parent)
{
    // Qt's own exclusivity would uncheck siblings with their signals on, and would keep
    // setSelected(false) from clearing the checked button.
    setAutoExclusive(false);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) emit selected();
    });
}

void RadioButton::setSelected(bool on)
{
    if (on) {
        if (isChecked()) return;
        // The partner is cleared first, so the handler sees the pair as it now stands.
        if (partner_) {
            const QSignalBlocker blocker(partner_);
            partner_->setChecked(false);
        }
        setChecked(true);
    } else {
        // Clearing one is no choice: `selected` stays quiet, while whoever shows the pair hears
        // of it (toggled).
        setChecked(false);
    }
}

void RadioButton::nextCheckState()
{
    setSelected(true);
}

} // namespace quelm::panel
