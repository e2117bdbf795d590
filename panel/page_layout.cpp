/*
 * Makes the layouts, groups and widgets that pages are assembled from, taking captions, titles,
 * ranges and page steps from the table of controls. The scroll bar and the edits are returned
 * without a parent, so the caller has to put them into a layout or give them one; until then
 * nothing deletes them.
 */
#include "panel/page_layout.h"

#include "chain/control_values.h"
#include "panel/hint.h"
#include "panel/scroll_bar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <limits>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

QVBoxLayout *makePageLayout(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    return layout;
}

// Groups stack in the order of the calls, each going to the end of pageLayout. The new grid is
// handed back through grid, which must not be null.
QGroupBox *makeGroup(const QString &title, QVBoxLayout *pageLayout, QGridLayout **grid)
{
    auto *group = new QGroupBox(title);
    auto *g = new QGridLayout(group);
    g->setContentsMargins(6, 2, 6, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    pageLayout->addWidget(group);
    *grid = g;
    return group;
}

QScrollBar *makeScrollBar(Ctl scroll)
{
    auto *bar = new ScrollBar(Qt::Horizontal);
    const ScrollRange range = scrollRange(scroll);
    // Qt keeps a bar's value within its range, so the range has to be in place before a position
    // is set.
    bar->setRange(range.minimum, range.maximum);
    bar->setSingleStep(1);
    bar->setPageStep(controlEntry(scroll).pageStep);
    bar->setMinimumWidth(80);
    return bar;
}

QLineEdit *makeValueEdit()
{
    auto *edit = new QLineEdit;
    edit->setReadOnly(true);
    edit->setFixedWidth(52);
    edit->setAlignment(Qt::AlignRight);
    // A click still focuses the edit, so that its value can be selected and copied, but Tab passes
    // it by.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

QLineEdit *makeInputEdit(int width)
{
    auto *edit = new QLineEdit;
    // The settings file gives these edits their texts, of any length; an edit's own limit would
    // cut a long one and write it back cut.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setFixedWidth(width);
    return edit;
}

// The table's text is decoded as UTF-8 and must be stored in that encoding.
QString caption(Ctl control)
{
    return QString::fromUtf8(controlEntry(control).caption);
}

QString groupTitle(Ctl control)
{
    return QString::fromUtf8(controlEntry(control).group);
}

QString pageName(Ctl control)
{
    return QString::fromUtf8(controlEntry(control).page);
}

} // namespace quelm::panel
