/*
 * Measures and paints a check box whose caption may take several lines. captionRect() asks the
 * style what is left beside the indicator, sizeForWidth() wraps the text into that width, and the
 * two size methods report the result to the layout. paintEvent() reuses the same rectangle and
 * flags, so lines break where they were measured to.
 */
#include "panel/wrapping_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace quelm::panel {

namespace {
constexpr int captionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;
} // namespace

WrappingCheckBox::WrappingCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    // A plain check box is fixed to one line's height; this one grows with its lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect WrappingCheckBox::captionRect(const QRect &bounds) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = bounds;
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

QSize WrappingCheckBox::sizeForWidth(int width) const
{
    // Only the width of this rectangle is used; the height of 1000 is just ample. The floor of 1
    // covers a box too narrow to leave the caption any room.
    const int captionWidth = std::max(1, captionRect(QRect(0, 0, width, 1000)).width());
    const QSize caption =
        fontMetrics().boundingRect(QRect(0, 0, captionWidth, 100000), captionFlags, text()).size();
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_CheckBox, &option, caption, this);
}

int WrappingCheckBox::heightForWidth(int width) const
{
    return sizeForWidth(width).height();
}

// As narrow as its longest word.
QSize WrappingCheckBox::minimumSizeHint() const
{
    int widest = 0;
    for (const QString &word : text().split(u' ', Qt::SkipEmptyParts))
        widest = std::max(widest, fontMetrics().horizontalAdvance(word));
    QStyleOptionButton option;
    initStyleOption(&option);
    const QSize size =
        style()->sizeFromContents(QStyle::CT_CheckBox, &option, QSize(widest, fontMetrics().height()), this);
    // The height belongs to this narrowest width, where the caption wraps most, so a box at its
    // minimum still shows all its lines.
    return {size.width(), heightForWidth(size.width())};
}

void WrappingCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // With its text emptied, the style draws the indicator alone; otherwise it would also paint
    // the caption in its own layout under the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    style()->drawItemText(&painter, captionRect(rect()), captionFlags, palette(), isEnabled(), caption,
                          QPalette::WindowText);
}

} // namespace quelm::panel
