#include "panel/reference_page.h"

#include "format/number_format.h"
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
    const PostureGroups p = buildPostureGroups(page);
    horizontalGroup = p.horizontal;
    verticalGroup = p.vertical;
    torsionalGroup = p.torsional;
    Label27 = p.horVersionLabel;
    Label28 = p.horVergenceLabel;
    Label29 = p.verVersionLabel;
    Label30 = p.verVergenceLabel;
    Label31 = p.torVersionLabel;
    Label32 = p.torVergenceLabel;
    CSHorVer = p.horVer;
    CSHorVrg = p.horVrg;
    CSVerVer = p.verVer;
    CSVerVrg = p.verVrg;
    CSTorVer = p.torVer;
    CSTorVrg = p.torVrg;
    CSHVScroll = p.hvScroll;
    CSHGScroll = p.hgScroll;
    CSVVScroll = p.vvScroll;
    CSVGScroll = p.vgScroll;
    CSTVScroll = p.tvScroll;
    CSTGScroll = p.tgScroll;
    CSUseDonders = p.useDonders;
    CSCustom = p.custom;
    CSPickDonders = p.pickDonders;
    Label33 = p.listingLabel;
    Label34 = p.l2Label;
    CSDondersAmount = p.dondersAmount;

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

    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::CSHorVer, CSHorVer},
        {Ctl::CSHorVrg, CSHorVrg},
        {Ctl::CSVerVer, CSVerVer},
        {Ctl::CSVerVrg, CSVerVrg},
        {Ctl::CSTorVer, CSTorVer},
        {Ctl::CSTorVrg, CSTorVrg},
        {Ctl::CSHVScroll, CSHVScroll},
        {Ctl::CSHGScroll, CSHGScroll},
        {Ctl::CSVVScroll, CSVVScroll},
        {Ctl::CSVGScroll, CSVGScroll},
        {Ctl::CSTVScroll, CSTVScroll},
        {Ctl::CSTGScroll, CSTGScroll},
        {Ctl::CSUseDonders, CSUseDonders},
        {Ctl::CSCustom, CSCustom},
        {Ctl::CSPickDonders, CSPickDonders},
        {Ctl::CSDondersAmount, CSDondersAmount},
        {Ctl::UseCS, UseCS},
        {Ctl::UnlockIt, UnlockIt},
        {Ctl::CSEpipolar, CSEpipolar},
    };
    for (const auto &[name, widget] : bindings) controls.bind(name, widget);

    using R = ReferencePage;
    connect(CSHVScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSHVScrollChange));
    connect(CSHGScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSHGScrollChange));
    connect(CSVVScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSVVScrollChange));
    connect(CSVGScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSVGScrollChange));
    connect(CSTVScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSTVScrollChange));
    connect(CSTGScroll, &QScrollBar::valueChanged, this, guarded(this, &R::CSTGScrollChange));
    connect(Label27, &ClickLabel::clicked, this, guarded(this, &R::Label27Click));
    connect(Label28, &ClickLabel::clicked, this, guarded(this, &R::Label28Click));
    connect(Label29, &ClickLabel::clicked, this, guarded(this, &R::Label29Click));
    connect(Label30, &ClickLabel::clicked, this, guarded(this, &R::Label30Click));
    connect(Label31, &ClickLabel::clicked, this, guarded(this, &R::Label31Click));
    connect(Label32, &ClickLabel::clicked, this, guarded(this, &R::Label32Click));
    for (QLineEdit *e : {CSHorVer, CSHorVrg, CSVerVer, CSVerVrg})
        connect(e, &QLineEdit::textChanged, this, guarded(this, &R::CSHorVerChange));
    for (QLineEdit *e : {CSTorVer, CSTorVrg})
        connect(e, &QLineEdit::textChanged, this, guarded(this, &R::TorsionEditChange));
    connect(CSUseDonders, &RadioButton::selected, this, guarded(this, &R::CSCustomClick));
    connect(CSCustom, &RadioButton::selected, this, guarded(this, &R::CSCustomClick));
    connect(CSPickDonders, &QScrollBar::valueChanged, this, guarded(this, &R::CSPickDondersChange));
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

void ReferencePage::CSHVScrollChange(int position)
{
    setText(CSHorVer, halfDegreesText(position));
}
void ReferencePage::CSHGScrollChange(int position)
{
    setText(CSHorVrg, halfDegreesText(position));
}
void ReferencePage::CSVVScrollChange(int position)
{
    setText(CSVerVer, halfDegreesText(position));
}
void ReferencePage::CSVGScrollChange(int position)
{
    setText(CSVerVrg, halfDegreesText(position));
}
void ReferencePage::CSTVScrollChange(int position)
{
    setText(CSTorVer, halfDegreesText(position));
}
void ReferencePage::CSTGScrollChange(int position)
{
    setText(CSTorVrg, halfDegreesText(position));
}

void ReferencePage::Label27Click()
{
    setPosition(CSHVScroll, 0);
}
void ReferencePage::Label28Click()
{
    setPosition(CSHGScroll, 0);
}
void ReferencePage::Label29Click()
{
    setPosition(CSVVScroll, 0);
}
void ReferencePage::Label30Click()
{
    setPosition(CSVGScroll, 0);
}
void ReferencePage::Label31Click()
{
    setPosition(CSTVScroll, 0);
}
void ReferencePage::Label32Click()
{
    setPosition(CSTGScroll, 0);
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
    if (shell_.state().copyingToReference) return;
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
    shell_.paintLines();
    shell_.repaintDisplay();
}

void ReferencePage::CSPickDondersChange(int position)
{
    CSDondersAmount->setText(formatFloat("0.00", position / 100.0));
    shell_.computeCSHHAngles();
    shell_.computeHHAngles();
    shell_.paintLines();
    shell_.repaintDisplay();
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
