#include "panel/reference_page.h"

#include "panel/guard.h"
#include "panel/page_layout.h"
#include "panel/posture_groups.h"
#include "panel/set_value.h"
#include "panel/shell.h"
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

namespace {
const QColor lockedColour(255, 0, 0);
const QColor unlockedColour(0, 128, 0);
} // namespace

ReferencePage::ReferencePage(Shell &shell, WidgetControls &controls, QWidget *parent)
    : QWidget(parent), shell_(shell)
{
    QVBoxLayout *page = makePageLayout(this);
    posture_ = buildPostureGroups(page, controls, referencePosture);

    for (QGroupBox *group : {horizontalGroup, verticalGroup, torsionalGroup}) {
        group->setEnabled(false);
        colourGroup(group, lockedColour);
    }

    UseCS = new QCheckBox(QStringLiteral("Use It"));
    // The two long captions wrap: the page is narrower than either of them.
    UnlockIt = new WrappingCheckBox(QStringLiteral("Unlock Reference Coordinate System"));
    CSEpipolar = new WrappingCheckBox(QStringLiteral("Epipolar Coordinates (Change with eye position)"));
    CSEpipolar->setEnabled(false);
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

    controls.bindAtStart(Ctl::UseCS, UseCS);
    controls.bindAtStart(Ctl::UnlockIt, UnlockIt);
    controls.bindAtStart(Ctl::CSEpipolar, CSEpipolar);

    using R = ReferencePage;
    connectPosture<R>(this, posture_,
                      {{&R::CSHVScrollChange, &R::CSHGScrollChange, &R::CSVVScrollChange,
                        &R::CSVGScrollChange, &R::CSTVScrollChange, &R::CSTGScrollChange},
                       {&R::Label27Click, &R::Label28Click, &R::Label29Click, &R::Label30Click,
                        &R::Label31Click, &R::Label32Click},
                       &R::CSHorVerChange,
                       &R::TorsionEditChange,
                       &R::CSCustomClick,
                       &R::CSPickDondersChange});
    connect(UnlockIt, &QCheckBox::toggled, this, guarded(this, &R::UnlockItClick));
    connect(CSEpipolar, &QCheckBox::toggled, this, guarded(this, &R::CSEpipolarClick));
    connect(UseCS, &QCheckBox::toggled, this, guarded(this, &R::UseCSClick));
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
        const QPalette ordinary = QApplication::palette(w);
        QPalette palette = w->palette();
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text})
                palette.setColor(g, role, bar ? ordinary.color(g, role) : colour);
            if (qobject_cast<QLineEdit *>(w)) palette.setColor(g, QPalette::Base, Qt::white);
        }
        w->setPalette(palette);
    }
}

void ReferencePage::TorsionEditChange()
{
    if (torsionEditsNotify) CSHorVerChange();
}

// While the Eye Position page copies its posture in, only the reference is recomputed; that page
// draws both pictures once the copy is done.
void ReferencePage::CSHorVerChange()
{
    shell_.computeCSHHAngles();
    if (shell_.copyingToReference()) return;
    shell_.computeHHAngles();
    shell_.FullRefresh();
}

void ReferencePage::CSCustomClick()
{
    const bool free = CSCustom->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{CSTorVrg, CSTVScroll, CSTorVer, CSTGScroll})
        w->setEnabled(free);
    torsionEditsNotify = free;
    CSPickDonders->setEnabled(CSUseDonders->isChecked());
    shell_.computeCSHHAngles();
    shell_.refreshDisplay();
}

void ReferencePage::CSPickDondersChange(int position)
{
    CSDondersAmount->setText(shownText(Ctl::CSPickDonders, position));
    shell_.computeCSHHAngles();
    shell_.computeHHAngles();
    shell_.refreshDisplay();
    CSTGScroll->setEnabled(false);
    CSTVScroll->setEnabled(false);
}

// A reference being edited by hand does not follow the current posture.
void ReferencePage::UnlockItClick()
{
    const bool unlocked = UnlockIt->isChecked();
    if (unlocked) setTicked(CSEpipolar, false);
    for (QGroupBox *group : {horizontalGroup, verticalGroup, torsionalGroup}) group->setEnabled(unlocked);
    for (QGroupBox *group : {horizontalGroup, verticalGroup, torsionalGroup})
        colourGroup(group, group->isEnabled() ? unlockedColour : lockedColour);
}

// A reference that follows the current posture cannot be edited by hand.
void ReferencePage::CSEpipolarClick()
{
    if (CSEpipolar->isChecked()) setTicked(UnlockIt, false);
}

void ReferencePage::UseCSClick()
{
    CSEpipolar->setEnabled(UseCS->isChecked());
    if (CSEpipolar->isEnabled() && CSEpipolar->isChecked()) setTicked(UnlockIt, false);
    CSHorVerChange();
}
