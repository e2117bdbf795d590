/*
 * Builds the page from top to bottom and then hooks it up: the posture groups first, the
 * magnification table below them, and last the widgets of the display scale, which stay out of
 * this page's layout. The posture widgets arrive already bound, so only the remaining controls are
 * bound here. Clicks on the posture labels go to the reactions object, which is held by reference
 * and so must live as long as clicks can arrive.
 */
#include "panel/eye_position_page.h"

#include "chain/control_values.h"
#include "panel/guard.h"
#include "panel/page_layout.h"
#include "panel/posture_groups.h"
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

EyePositionPage::EyePositionPage(EyePositionReactions &reactions, WidgetControls &controls, QWidget *parent)
    : QWidget(parent), reactions_(reactions)
{
    QVBoxLayout *page = makePageLayout(this);
    // The header's references alias members of posture_, so this one assignment fills in all the
    // posture names.
    posture_ = buildPostureGroups(page, controls, currentPosture);

    QGridLayout *g = nullptr;
    magnificationGroup = makeGroup(groupTitle(Ctl::ActivateMag), page, &g);
    ActivateMag = new QCheckBox(caption(Ctl::ActivateMag));
    g->addWidget(ActivateMag, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("X")), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Y")), 0, 2, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Left Eye")), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Right Eye")), 2, 0);
    MagLEX = makeInputEdit(60);
    MagLEY = makeInputEdit(60);
    MagREX = makeInputEdit(60);
    MagREY = makeInputEdit(60);
    g->addWidget(MagLEX, 1, 1);
    g->addWidget(MagLEY, 1, 2);
    g->addWidget(MagREX, 2, 1);
    g->addWidget(MagREY, 2, 2);
    g->setColumnStretch(3, 1);
    page->addStretch(1);

    // These three get no parent here; OptionsPage takes them into its own grid, so this page has
    // to be constructed before that one.
    scaleCaption = new QLabel(caption(Ctl::Magni));
    SetScale = makeScrollBar(Ctl::SetScale);
    Magni = makeValueEdit();

    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::ActivateMag, ActivateMag},
        {Ctl::MagLEX, MagLEX},
        {Ctl::MagLEY, MagLEY},
        {Ctl::MagREX, MagREX},
        {Ctl::MagREY, MagREY},
        {Ctl::SetScale, SetScale},
        {Ctl::Magni, Magni},
    };
    for (const auto &[name, widget] : bindings) controls.bind(name, widget);

    using R = EyePositionReactions;
    // The handlers follow the rows down the page, version before vergence, which in label numbers
    // is 4, 5, 1, 2, 3, 6.
    connectPostureLabels<R>(this, posture_, reactions_,
                            {&R::Label4Click, &R::Label5Click, &R::Label1Click, &R::Label2Click,
                             &R::Label3Click, &R::Label6Click});
}

} // namespace quelm::panel
