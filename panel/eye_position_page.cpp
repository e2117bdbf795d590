/*
 * Builds the posture, magnification and scale controls and turns their changes into new angles and
 * a redraw. A scroll bar only writes its value into its edit; the edit's textChanged then leads to
 * HorVerChange, which computes, copies to the reference if asked, and refreshes, so typing and
 * scrolling share one path. The torsion-law handlers call the shell directly, and
 * torsionEditsNotify decides whether the two torsion edits take the shared path.
 */
#include "panel/eye_position_page.h"

#include "chain/control_values.h"
#include "chain/program_state.h"
#include "panel/guard.h"
#include "panel/page_layout.h"
#include "panel/posture_groups.h"
#include "panel/set_value.h"
#include "panel/shell.h"
#include "panel/widget_controls.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

EyePositionPage::EyePositionPage(Shell &shell, WidgetControls &controls, QWidget *parent)
    : QWidget(parent), shell_(shell)
{
    QVBoxLayout *page = makePageLayout(this);
    // The page's names such as HVScroll are references to the fields of posture_, so they give
    // null until this assignment.
    posture_ = buildPostureGroups(page, controls, currentPosture);

    QGridLayout *g = nullptr;
    magnificationGroup = makeGroup(QStringLiteral("Magnification"), page, &g);
    ActivateMag = new QCheckBox(QStringLiteral("Activate"));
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
    // Matches the box, which starts unticked; toggled fires only on a later change.
    for (QLineEdit *e : {MagLEX, MagLEY, MagREX, MagREY}) e->setEnabled(false);
    MagLEX->setAccessibleName(QStringLiteral("Left Eye X"));
    MagLEY->setAccessibleName(QStringLiteral("Left Eye Y"));
    MagREX->setAccessibleName(QStringLiteral("Right Eye X"));
    MagREY->setAccessibleName(QStringLiteral("Right Eye Y"));
    page->addStretch(1);

    // These three join no layout here and so have no parent until another page places them.
    scaleCaption = new QLabel(QStringLiteral("Scale"));
    SetScale = makeScrollBar(Ctl::SetScale);
    Magni = makeValueEdit();
    Magni->setAccessibleName(scaleCaption->text());

    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::ActivateMag, ActivateMag},
        {Ctl::MagLEX, MagLEX},
        {Ctl::MagLEY, MagLEY},
        {Ctl::MagREX, MagREX},
        {Ctl::MagREY, MagREY},
        {Ctl::SetScale, SetScale},
        {Ctl::Magni, Magni},
    };
    for (const auto &[name, widget] : bindings) controls.bindAtStart(name, widget);

    using P = EyePositionPage;
    // Both lists of six run horizontal, vertical, torsional, version before vergence each time,
    // which is why Label4 and Label5 precede Label1. Keep them in step, or a label resets the
    // wrong scroll bar.
    connectPosture<P>(this, posture_,
                      {{&P::HVScrollChange, &P::HGScrollChange, &P::VVScrollChange, &P::VGScrollChange,
                        &P::TVScrollChange, &P::TGScrollChange},
                       {&P::Label4Click, &P::Label5Click, &P::Label1Click, &P::Label2Click, &P::Label3Click,
                        &P::Label6Click},
                       &P::HorVerChange,
                       &P::TorsionEditChange,
                       &P::L2Click,
                       &P::PickDondersChange});
    // textChanged also fires for text set by the program, which is how scroll bar moves reach
    // HorVerChange.
    for (QLineEdit *e : {MagLEX, MagLEY, MagREX, MagREY, Magni})
        connect(e, &QLineEdit::textChanged, this, guarded(this, &P::HorVerChange));
    connect(ActivateMag, &QCheckBox::toggled, this, guarded(this, &P::ActivateMagClick));
    connect(SetScale, &QScrollBar::valueChanged, this, guarded(this, &P::SetScaleChange));
}

void EyePositionPage::TorsionEditChange()
{
    if (torsionEditsNotify) HorVerChange();
}

// The copy comes before the refresh because setting the reference positions only recomputes
// angles; this one FullRefresh then shows both postures.
void EyePositionPage::HorVerChange()
{
    shell_.computeHHAngles();
    if (shell_.controls().ticked(Ctl::CSEpipolar)) copyIntoReference();
    shell_.FullRefresh();
}

// The reference follows the current posture: each copied position runs the Reference page's own
// chain, which, seeing copyingToReference, only recomputes the reference angles.
void EyePositionPage::copyIntoReference()
{
    Controls &c = shell_.controls();
    BusyMark copying(shell_.copyingToReference());
    const auto from = currentPosture.rows();
    const auto to = referencePosture.rows();
    // Rows are paired by index, so both postures must list their rotations in the same order. The
    // scroll positions are copied, not the texts.
    for (std::size_t i = 0; i < from.size(); ++i) c.setPosition(to[i].scroll, c.position(from[i].scroll));
}

// Reads the buttons' state rather than which one was clicked. The flag is set before the
// computation, so that a torsion text changed during it already follows the new choice.
void EyePositionPage::L2Click()
{
    const bool free = Custom->isChecked();
    torsionEditsNotify = free;
    PickDonders->setEnabled(UseDonders->isChecked());
    shell_.computeHHAngles();
    shell_.refreshDisplay();
    for (QWidget *w : std::initializer_list<QWidget *>{TorVrg, TVScroll, TorVer, TGScroll})
        w->setEnabled(free);
}

void EyePositionPage::PickDondersChange(int position)
{
    // DondersAmount is a label and sends no textChanged, so the computation and redraw are called
    // here directly.
    DondersAmount->setText(shownText(Ctl::PickDonders, position));
    shell_.computeHHAngles();
    TVScroll->setEnabled(false);
    TGScroll->setEnabled(false);
    shell_.refreshDisplay();
}

void EyePositionPage::ActivateMagClick()
{
    const bool on = ActivateMag->isChecked();
    for (QLineEdit *e : {MagLEX, MagREX, MagLEY, MagREY}) e->setEnabled(on);
    // Enabling or disabling the edits changes no text and so would start no redraw by itself.
    HorVerChange();
}

// Starts no computation itself: the redraw comes from Magni's textChanged.
void EyePositionPage::SetScaleChange(int position)
{
    setText(Magni, shownText(Ctl::SetScale, position));
}
