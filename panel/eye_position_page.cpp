#include "panel/eye_position_page.h"

#include "format/number_format.h"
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
    const PostureGroups p = buildPostureGroups(page);
    horizontalGroup = p.horizontal;
    verticalGroup = p.vertical;
    torsionalGroup = p.torsional;
    Label4 = p.horVersionLabel;
    Label5 = p.horVergenceLabel;
    Label1 = p.verVersionLabel;
    Label2 = p.verVergenceLabel;
    Label3 = p.torVersionLabel;
    Label6 = p.torVergenceLabel;
    HorVer = p.horVer;
    HorVrg = p.horVrg;
    VerVer = p.verVer;
    VerVrg = p.verVrg;
    TorVer = p.torVer;
    TorVrg = p.torVrg;
    HVScroll = p.hvScroll;
    HGScroll = p.hgScroll;
    VVScroll = p.vvScroll;
    VGScroll = p.vgScroll;
    TVScroll = p.tvScroll;
    TGScroll = p.tgScroll;
    UseDonders = p.useDonders;
    Custom = p.custom;
    PickDonders = p.pickDonders;
    Label24 = p.listingLabel;
    Label26 = p.l2Label;
    DondersAmount = p.dondersAmount;

    QGridLayout *g = nullptr;
    magnificationGroup = makeGroup(QStringLiteral("Magnification"), page, &g);
    ActivateMag = new QCheckBox(QStringLiteral("Activate"));
    g->addWidget(ActivateMag, 0, 0);
    g->addWidget(new QLabel(QStringLiteral("X")), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Y")), 0, 2, Qt::AlignCenter);
    g->addWidget(new QLabel(QStringLiteral("Left Eye")), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Right Eye")), 2, 0);
    MagLEX = makeInputEdit(QStringLiteral("1"), 60);
    MagLEY = makeInputEdit(QStringLiteral("1"), 60);
    MagREX = makeInputEdit(QStringLiteral("1"), 60);
    MagREY = makeInputEdit(QStringLiteral("1"), 60);
    g->addWidget(MagLEX, 1, 1);
    g->addWidget(MagLEY, 1, 2);
    g->addWidget(MagREX, 2, 1);
    g->addWidget(MagREY, 2, 2);
    g->setColumnStretch(3, 1);
    for (QLineEdit *e : {MagLEX, MagLEY, MagREX, MagREY}) e->setEnabled(false);
    page->addStretch(1);

    scaleCaption = new QLabel(QStringLiteral("Scale"));
    SetScale = makeScrollBar(60, 600, 300, 1, 1);
    Magni = makeValueEdit(QStringLiteral("5"));

    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::HorVer, HorVer},
        {Ctl::HorVrg, HorVrg},
        {Ctl::VerVer, VerVer},
        {Ctl::VerVrg, VerVrg},
        {Ctl::TorVer, TorVer},
        {Ctl::TorVrg, TorVrg},
        {Ctl::HVScroll, HVScroll},
        {Ctl::HGScroll, HGScroll},
        {Ctl::VVScroll, VVScroll},
        {Ctl::VGScroll, VGScroll},
        {Ctl::TVScroll, TVScroll},
        {Ctl::TGScroll, TGScroll},
        {Ctl::UseDonders, UseDonders},
        {Ctl::Custom, Custom},
        {Ctl::PickDonders, PickDonders},
        {Ctl::DondersAmount, DondersAmount},
        {Ctl::ActivateMag, ActivateMag},
        {Ctl::MagLEX, MagLEX},
        {Ctl::MagLEY, MagLEY},
        {Ctl::MagREX, MagREX},
        {Ctl::MagREY, MagREY},
        {Ctl::SetScale, SetScale},
        {Ctl::Magni, Magni},
    };
    for (const auto &[name, widget] : bindings) controls.bind(name, widget);

    connect(HVScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::HVScrollChange));
    connect(HGScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::HGScrollChange));
    connect(VVScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::VVScrollChange));
    connect(VGScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::VGScrollChange));
    connect(TVScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::TVScrollChange));
    connect(TGScroll, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::TGScrollChange));
    connect(Label4, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label4Click));
    connect(Label5, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label5Click));
    connect(Label1, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label1Click));
    connect(Label2, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label2Click));
    connect(Label3, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label3Click));
    connect(Label6, &ClickLabel::clicked, this, guarded(this, &EyePositionPage::Label6Click));
    for (QLineEdit *e : {HorVer, HorVrg, VerVer, VerVrg, MagLEX, MagLEY, MagREX, MagREY, Magni})
        connect(e, &QLineEdit::textChanged, this, guarded(this, &EyePositionPage::HorVerChange));
    for (QLineEdit *e : {TorVer, TorVrg})
        connect(e, &QLineEdit::textChanged, this, guarded(this, &EyePositionPage::TorsionEditChange));
    connect(UseDonders, &RadioButton::selected, this, guarded(this, &EyePositionPage::L2Click));
    connect(Custom, &RadioButton::selected, this, guarded(this, &EyePositionPage::L2Click));
    connect(PickDonders, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::PickDondersChange));
    connect(ActivateMag, &QCheckBox::toggled, this, guarded(this, &EyePositionPage::ActivateMagClick));
    connect(SetScale, &QScrollBar::valueChanged, this, guarded(this, &EyePositionPage::SetScaleChange));
}

void EyePositionPage::HVScrollChange(int position)
{
    setText(HorVer, halfDegreesText(position));
}
void EyePositionPage::HGScrollChange(int position)
{
    setText(HorVrg, halfDegreesText(position));
}
void EyePositionPage::VVScrollChange(int position)
{
    setText(VerVer, halfDegreesText(position));
}
void EyePositionPage::VGScrollChange(int position)
{
    setText(VerVrg, halfDegreesText(position));
}
void EyePositionPage::TVScrollChange(int position)
{
    setText(TorVer, halfDegreesText(position));
}
void EyePositionPage::TGScrollChange(int position)
{
    setText(TorVrg, halfDegreesText(position));
}

void EyePositionPage::Label4Click()
{
    setPosition(HVScroll, 0);
}
void EyePositionPage::Label5Click()
{
    setPosition(HGScroll, 0);
}
void EyePositionPage::Label1Click()
{
    setPosition(VVScroll, 0);
}
void EyePositionPage::Label2Click()
{
    setPosition(VGScroll, 0);
}
void EyePositionPage::Label3Click()
{
    setPosition(TVScroll, 0);
}
void EyePositionPage::Label6Click()
{
    setPosition(TGScroll, 0);
}

void EyePositionPage::TorsionEditChange()
{
    if (torsionEditsNotify) HorVerChange();
}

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
    BusyMark copying(shell_.state().copyingToReference);
    const std::pair<Ctl, Ctl> pairs[] = {
        {Ctl::HVScroll, Ctl::CSHVScroll}, {Ctl::HGScroll, Ctl::CSHGScroll}, {Ctl::VVScroll, Ctl::CSVVScroll},
        {Ctl::VGScroll, Ctl::CSVGScroll}, {Ctl::TVScroll, Ctl::CSTVScroll}, {Ctl::TGScroll, Ctl::CSTGScroll},
    };
    for (const auto &[from, to] : pairs) c.setPosition(to, c.position(from));
}

void EyePositionPage::L2Click()
{
    const bool free = Custom->isChecked();
    torsionEditsNotify = free;
    PickDonders->setEnabled(UseDonders->isChecked());
    shell_.computeHHAngles();
    shell_.paintLines();
    shell_.repaintDisplay();
    for (QWidget *w : std::initializer_list<QWidget *>{TorVrg, TVScroll, TorVer, TGScroll})
        w->setEnabled(free);
}

void EyePositionPage::PickDondersChange(int position)
{
    DondersAmount->setText(formatFloat("0.00", position / 100.0));
    shell_.computeHHAngles();
    TVScroll->setEnabled(false);
    TGScroll->setEnabled(false);
    shell_.paintLines();
    shell_.repaintDisplay();
}

void EyePositionPage::ActivateMagClick()
{
    const bool on = ActivateMag->isChecked();
    for (QLineEdit *e : {MagLEX, MagREX, MagLEY, MagREY}) e->setEnabled(on);
    HorVerChange();
}

void EyePositionPage::SetScaleChange(int position)
{
    setText(Magni, formatFloat("#0.00", position / 60.0));
}
