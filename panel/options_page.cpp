/*
 * Lays out three groups of options above a decorative picture, then tightens the groups' rows,
 * puts a digit filter on the two number edits and binds the page's controls. The widgets of the
 * display scale are not made here: they come from an EyePositionPage, which must already be
 * constructed and has bound the scale's bar and edit itself.
 */
#include "panel/options_page.h"

#include "panel/eye_position_page.h"
#include "panel/guard.h"
#include "panel/key_filter.h"
#include "panel/options_picture.h"
#include "panel/page_layout.h"
#include "panel/widget_controls.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

OptionsPage::OptionsPage(WidgetControls &controls, EyePositionPage &eyePosition, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *page = makePageLayout(this);
    // Each makeGroup call points g at the new group's grid, so row and column numbers start again
    // from 0.
    QGridLayout *g = nullptr;

    itemsGroup = makeGroup(groupTitle(Ctl::DrEpiLin), page, &g);
    DrEpiLin = new QCheckBox(caption(Ctl::DrEpiLin));
    DrDisp = new QCheckBox(caption(Ctl::DrDisp));
    DrDots = new QCheckBox(caption(Ctl::DrDots));
    ShowPlane = new QCheckBox(caption(Ctl::ShowPlane));
    ShowPlaneDisp = new QCheckBox(caption(Ctl::ShowPlaneDisp));
    // The box stands in no layout, so the group is passed as its parent; without one nothing would
    // own it, and showing it would open a window of its own.
    WriteFile = new QCheckBox(caption(Ctl::WriteFile), itemsGroup);
    WriteFile->setVisible(false);
    g->addWidget(DrEpiLin, 0, 0);
    g->addWidget(DrDisp, 0, 1);
    g->addWidget(DrDots, 1, 0);
    g->addWidget(ShowPlane, 2, 0);
    g->addWidget(ShowPlaneDisp, 2, 1);
    g->setColumnStretch(2, 1);

    epipolarGroup = makeGroup(groupTitle(Ctl::DrAlignX), page, &g);
    DrAlignX = new QCheckBox(caption(Ctl::DrAlignX));
    DrAlignY = new QCheckBox(caption(Ctl::DrAlignY));
    dEpipolarCaption = new QLabel(caption(Ctl::dEpipolar));
    dEpipolar = makeInputEdit();
    g->addWidget(DrAlignX, 0, 0, 1, 3);
    g->addWidget(DrAlignY, 1, 0, 1, 3);
    g->addWidget(dEpipolarCaption, 2, 0);
    g->addWidget(dEpipolar, 2, 1);
    g->setColumnStretch(2, 1);

    displayGroup = makeGroup(groupTitle(Ctl::UseFick), page, &g);
    UseFick = new RadioButton(caption(Ctl::UseFick));
    UseHH = new RadioButton(caption(Ctl::UseHH));
    UseFick->setPartner(UseHH);
    UseHH->setPartner(UseFick);
    DrSquares = new QCheckBox(caption(Ctl::DrSquares));
    SquareDist = makeInputEdit();
    g->addWidget(UseFick, 0, 0);
    g->addWidget(UseHH, 0, 1);
    // Adding these three to the grid makes displayGroup their parent, so they are deleted with
    // this page's widgets, while eyePosition keeps plain pointers to them.
    g->addWidget(eyePosition.scaleCaption, 1, 0);
    g->addWidget(eyePosition.SetScale, 1, 1);
    g->addWidget(eyePosition.Magni, 1, 2);
    g->addWidget(DrSquares, 2, 0, 1, 2);
    g->addWidget(SquareDist, 2, 2);
    g->setColumnStretch(1, 1);

    // Three groups and the picture only fit the page with the rows set closer than elsewhere.
    for (QGroupBox *group : {itemsGroup, epipolarGroup, displayGroup}) {
        // The cast holds because makeGroup gives each group a QGridLayout.
        auto *grid = static_cast<QGridLayout *>(group->layout());
        // Against makeGroup's margins of 2 above and 4 below and its 2 pixels between rows, a
        // group of three rows saves 4 + 2 · 2 = 8 pixels, 24 over the three groups.
        grid->setContentsMargins(6, 0, 6, 2);
        grid->setVerticalSpacing(0);
    }

    picture = new QLabel;
    picture->setPixmap(optionsPicture());
    picture->setFixedSize(153, 105);
    page->addWidget(picture, 0, Qt::AlignHCenter);
    page->addStretch(1);

    // One filter serves both edits and is owned by the page. It judges key presses only, so pasted
    // text or text set by the program may still hold other characters.
    auto *digits = new DigitKeyFilter(this);
    dEpipolar->installEventFilter(digits);
    SquareDist->installEventFilter(digits);

    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::DrEpiLin, DrEpiLin},
        {Ctl::DrDots, DrDots},
        {Ctl::DrDisp, DrDisp},
        {Ctl::ShowPlane, ShowPlane},
        {Ctl::ShowPlaneDisp, ShowPlaneDisp},
        {Ctl::WriteFile, WriteFile},
        {Ctl::DrAlignX, DrAlignX},
        {Ctl::DrAlignY, DrAlignY},
        {Ctl::dEpipolar, dEpipolar},
        {Ctl::UseFick, UseFick},
        {Ctl::UseHH, UseHH},
        {Ctl::DrSquares, DrSquares},
        {Ctl::SquareDist, SquareDist},
    };
    for (const auto &[name, widget] : bindings) controls.bind(name, widget);
}

} // namespace quelm::panel
