/*
 * Lays out the reference posture's three groups and three check boxes, ties them to the store, and
 * keeps the groups enabled and coloured by the UnlockIt tick. Values travel between widgets and
 * store through WidgetControls; the page adds one watcher of its own, which calls showLock when
 * that tick changes. The controls and the reactions are held by reference and must outlive the
 * page.
 */
#include "panel/reference_page.h"

#include "panel/guard.h"
#include "panel/page_layout.h"
#include "panel/posture_groups.h"
#include "panel/widget_controls.h"
#include "panel/widgets.h"
#include "panel/wrapping_check_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

namespace {
const QColor lockedColour(255, 0, 0);
const QColor unlockedColour(0, 128, 0);
} // namespace

ReferencePage::ReferencePage(ReferenceReactions &reactions, WidgetControls &controls, QWidget *parent)
    : QWidget(parent), reactions_(reactions), controls_(controls)
{
    QVBoxLayout *page = makePageLayout(this);
    // The header's horizontalGroup, Label27 and the like are references into posture_, so they
    // read null until this assignment.
    posture_ = buildPostureGroups(page, controls, referencePosture);

    UseCS = new QCheckBox(caption(Ctl::UseCS));
    // The two long captions wrap: the page is narrower than either of them.
    UnlockIt = new WrappingCheckBox(caption(Ctl::UnlockIt));
    CSEpipolar = new WrappingCheckBox(caption(Ctl::CSEpipolar));
    auto *boxes = new QHBoxLayout;
    boxes->setContentsMargins(6, 2, 0, 0);
    boxes->addWidget(UseCS);
    boxes->addWidget(UnlockIt, 1);
    page->addLayout(boxes);
    auto *follow = new QHBoxLayout;
    follow->setContentsMargins(6, 0, 0, 0);
    follow->addWidget(CSEpipolar, 1);
    page->addLayout(follow);
    page->addStretch(1);

    controls.bind(Ctl::UseCS, UseCS);
    controls.bind(Ctl::UnlockIt, UnlockIt);
    controls.bind(Ctl::CSEpipolar, CSEpipolar);
    // Sets the first state directly, since the watcher is registered only afterwards.
    showLock();
    watcher_ = controls.store().watch([this](Ctl name, Aspect aspect) {
        if (name == Ctl::UnlockIt && aspect == Aspect::Tick) showLock();
    });

    using R = ReferenceReactions;
    // The entries follow rows(): Label27 is row 0, horizontal version, and Label32 is row 5,
    // torsional vergence.
    connectPostureLabels<R>(this, posture_, reactions_,
                            {&R::Label27Click, &R::Label28Click, &R::Label29Click, &R::Label30Click,
                             &R::Label31Click, &R::Label32Click});
}

ReferencePage::~ReferencePage()
{
    // The watcher captures this page; left registered, a later tick would call showLock on a
    // destroyed object.
    controls_.store().unwatch(watcher_);
}

void ReferencePage::showLock()
{
    const bool unlocked = controls_.store().ticked(Ctl::UnlockIt);
    for (QGroupBox *group : {horizontalGroup, verticalGroup, torsionalGroup}) group->setEnabled(unlocked);
    for (QGroupBox *group : {horizontalGroup, verticalGroup, torsionalGroup})
        colourGroup(group, group->isEnabled() ? unlockedColour : lockedColour);
}

// The caption and every text inside the group, enabled or not; the edits stay white even while
// the group is locked, so the values remain easy to read.
void ReferencePage::colourGroup(QGroupBox *group, const QColor &colour)
{
    QList<QWidget *> widgets = group->findChildren<QWidget *>();
    widgets.prepend(group);
    for (QWidget *w : widgets) {
        // Scroll bars draw their arrows in the text colour; they keep the ordinary look.
        const bool bar = qobject_cast<QScrollBar *>(w) != nullptr;
        // The group is coloured first and Qt passes its palette down, so a bar may already have
        // inherited the lock colour; the application's palette supplies the ordinary one to put
        // back.
        const QPalette ordinary = QApplication::palette(w);
        QPalette palette = w->palette();
        // A locked group is drawn from the Disabled colours, so all three sets are written.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
                palette.setColor(g, role, bar ? ordinary.color(g, role) : colour);
            if (qobject_cast<QLineEdit *>(w)) palette.setColor(g, QPalette::Base, Qt::white);
        }
        w->setPalette(palette);
    }
}

} // namespace quelm::panel
