/*
 * Builds the target plane's four groups of inputs, then binds each input to its name in the store
 * and connects the clickable captions to the page's reactions. The constructor does all the work:
 * afterwards values pass between widgets and store through WidgetControls, and only caption clicks
 * go straight to the reactions. The widget pointers have no initial value, so the layout code that
 * creates them must run before the loops and tables that read them.
 */
#include "panel/target_plane_page.h"

#include "chain/control_values.h"
#include "panel/guard.h"
#include "panel/hint.h"
#include "panel/key_filter.h"
#include "panel/page_layout.h"
#include "panel/widget_controls.h"
#include "panel/widgets.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

namespace {

// Makes one caption, edit and scroll bar row and hands the new widgets back through the pointer
// references, which are the page's own members. The scroll bar's name is enough to find the
// caption, because its control entry says which control it shows.
void addScrollRow(QGridLayout *grid, int row, ClickLabel *&label, QLineEdit *&edit, QScrollBar *&bar,
                  Ctl scroll)
{
    label = new ClickLabel(caption(controlEntry(scroll).shows));
    edit = makeValueEdit();
    bar = makeScrollBar(scroll);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(bar, row, 2);
}

} // namespace

// The controls are used only during construction, while the reactions are kept for later clicks
// and must outlive the page.
TargetPlanePage::TargetPlanePage(TargetPlaneReactions &reactions, WidgetControls &controls, QWidget *parent)
    : QWidget(parent), reactions_(reactions)
{
    QVBoxLayout *page = makePageLayout(this);
    // Each makeGroup call receives the address of g, and the lines after it fill that group's
    // grid, so every block of rows has to stay below its own call.
    QGridLayout *g = nullptr;

    positionGroup = makeGroup(groupTitle(Ctl::PlaneX), page, &g);
    addScrollRow(g, 0, Label8, PlaneX, PlaneXScroll, Ctl::PlaneXScroll);
    addScrollRow(g, 1, Label9, PlaneY, PlaneYScroll, Ctl::PlaneYScroll);
    addScrollRow(g, 2, Label11, PlaneZ, PlaneZScroll, Ctl::PlaneZScroll);
    g->setColumnStretch(2, 1);

    orientationGroup = makeGroup(groupTitle(Ctl::PlaneAH), page, &g);
    addScrollRow(g, 0, Label12, PlaneAH, PlaneAHScroll, Ctl::PlaneAHScroll);
    // The rows run AH, AV, AT, so Label14 stands above Label13; the click table further down keeps
    // the same pairing.
    addScrollRow(g, 1, Label14, PlaneAV, PlaneAVScroll, Ctl::PlaneAVScroll);
    addScrollRow(g, 2, Label13, PlaneAT, PlaneATScroll, Ctl::PlaneATScroll);
    g->setColumnStretch(2, 1);

    // The fixation lock writes positions of up to ten characters (parallel lines of sight put the
    // plane 35 km away); captions and edits of both groups line up.
    int captionWidth = 0;
    // The two groups have separate grids that do not share column widths, so the widest caption
    // sets the minimum for all six. With hints of 40, 55 and 48 pixels, for example, each label
    // gets at least 55.
    for (QLabel *label : {Label8, Label9, Label11, Label12, Label14, Label13})
        captionWidth = std::max(captionWidth, label->sizeHint().width());
    for (QLabel *label : {Label8, Label9, Label11, Label12, Label14, Label13})
        label->setMinimumWidth(captionWidth);
    for (QLineEdit *e : {PlaneX, PlaneY, PlaneZ, PlaneAH, PlaneAV, PlaneAT}) e->setFixedWidth(80);

    compositionGroup = makeGroup(groupTitle(Ctl::targetPlaneWidth), page, &g);
    targetPlaneWidth = makeInputEdit(56);
    targetPlaneHeight = makeInputEdit(56);
    targetPlaneNumX = makeInputEdit(56);
    targetPlaneNumY = makeInputEdit(56);
    // These captions are plain labels: they have no click reaction and the page keeps no pointer
    // to them.
    g->addWidget(new QLabel(caption(Ctl::targetPlaneWidth)), 0, 0);
    g->addWidget(targetPlaneWidth, 0, 1);
    g->addWidget(new QLabel(caption(Ctl::targetPlaneHeight)), 0, 3);
    g->addWidget(targetPlaneHeight, 0, 4);
    g->addWidget(new QLabel(caption(Ctl::targetPlaneNumX)), 1, 0);
    g->addWidget(targetPlaneNumX, 1, 1);
    g->addWidget(new QLabel(caption(Ctl::targetPlaneNumY)), 1, 3);
    g->addWidget(targetPlaneNumY, 1, 4);
    // Columns 2 and 5 hold no widgets and share the spare width equally, which keeps each caption
    // next to its edit.
    g->setColumnStretch(2, 1);
    g->setColumnStretch(5, 1);

    alignmentGroup = makeGroup(groupTitle(Ctl::FixationLock), page, &g);
    // The group's hint is the one each of its fields has.
    setHint(alignmentGroup, QString::fromUtf8(controlEntry(Ctl::dFactor).hintText));
    FixationLock = new QCheckBox(caption(Ctl::FixationLock));
    SlantAdjust = new QCheckBox(caption(Ctl::SlantAdjust));
    WidthAdjust = new QCheckBox(caption(Ctl::WidthAdjust));
    dFactor = makeInputEdit(30);
    CyclSlantH = makeInputEdit(30);
    CyclSlantV = makeInputEdit(30);
    PlaneDH = makeInputEdit(30);
    PlaneDV = makeInputEdit(30);
    // The long first caption shares its row with dFactor, so the three rows fit the page's width.
    g->setHorizontalSpacing(4);
    // The check box spans columns 0 and 1 and the dFactor caption columns 2 and 3, so dFactor
    // lands in column 4, in line with CyclSlantV and PlaneDV below.
    g->addWidget(FixationLock, 0, 0, 1, 2);
    g->addWidget(new QLabel(caption(Ctl::dFactor)), 0, 2, 1, 2, Qt::AlignRight);
    g->addWidget(dFactor, 0, 4);
    g->addWidget(SlantAdjust, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("h")), 1, 1, Qt::AlignRight);
    g->addWidget(CyclSlantH, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("v")), 1, 3, Qt::AlignRight);
    g->addWidget(CyclSlantV, 1, 4);
    g->addWidget(WidthAdjust, 2, 0);
    g->addWidget(new QLabel(QStringLiteral("dh")), 2, 1, Qt::AlignRight);
    g->addWidget(PlaneDH, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("dv")), 2, 3, Qt::AlignRight);
    g->addWidget(PlaneDV, 2, 4);
    // The check box column takes the spare width, which pushes the short captions and edits to the
    // right.
    g->setColumnStretch(0, 1);
    page->addStretch(1);

    // This box joins no layout, so the page is given as its parent here. The explicit hide keeps
    // it hidden when the page is shown, yet it is bound below like the others and follows the
    // store's tick.
    MakeCircles = new QCheckBox(caption(Ctl::MakeCircles), this);
    MakeCircles->setVisible(false);

    // One filter object serves all eight edits in the list; dFactor and the six position and
    // orientation edits are not among them.
    auto *digits = new DigitKeyFilter(this);
    for (QLineEdit *e : {targetPlaneWidth, targetPlaneHeight, targetPlaneNumX, targetPlaneNumY, CyclSlantH,
                         CyclSlantV, PlaneDH, PlaneDV})
        e->installEventFilter(digits);

    // A widget missing from this table would neither show the store's value nor write the user's
    // changes to it. Each name should appear once, since the store side keeps a single widget per
    // name.
    const std::pair<Ctl, QWidget *> bindings[] = {
        {Ctl::PlaneX, PlaneX},
        {Ctl::PlaneXScroll, PlaneXScroll},
        {Ctl::PlaneY, PlaneY},
        {Ctl::PlaneYScroll, PlaneYScroll},
        {Ctl::PlaneZ, PlaneZ},
        {Ctl::PlaneZScroll, PlaneZScroll},
        {Ctl::PlaneAH, PlaneAH},
        {Ctl::PlaneAHScroll, PlaneAHScroll},
        {Ctl::PlaneAV, PlaneAV},
        {Ctl::PlaneAVScroll, PlaneAVScroll},
        {Ctl::PlaneAT, PlaneAT},
        {Ctl::PlaneATScroll, PlaneATScroll},
        {Ctl::targetPlaneWidth, targetPlaneWidth},
        {Ctl::targetPlaneHeight, targetPlaneHeight},
        {Ctl::targetPlaneNumX, targetPlaneNumX},
        {Ctl::targetPlaneNumY, targetPlaneNumY},
        {Ctl::FixationLock, FixationLock},
        {Ctl::dFactor, dFactor},
        {Ctl::SlantAdjust, SlantAdjust},
        {Ctl::CyclSlantH, CyclSlantH},
        {Ctl::CyclSlantV, CyclSlantV},
        {Ctl::WidthAdjust, WidthAdjust},
        {Ctl::PlaneDH, PlaneDH},
        {Ctl::PlaneDV, PlaneDV},
        {Ctl::MakeCircles, MakeCircles},
    };
    // Binding shows the stored values before it connects the widget's signal, so filling the page
    // does not write anything back.
    for (const auto &[name, widget] : bindings) controls.bind(name, widget);

    using R = TargetPlaneReactions;
    const std::pair<ClickLabel *, void (R::*)()> clicks[] = {
        {Label8, &R::Label8Click},   {Label9, &R::Label9Click},   {Label11, &R::Label11Click},
        {Label12, &R::Label12Click}, {Label14, &R::Label14Click}, {Label13, &R::Label13Click},
    };
    // The page is the connection's context object, so the connections end with it, and guarded
    // runs each reaction inside the error boundary.
    for (const auto &[label, click] : clicks)
        connect(label, &ClickLabel::clicked, this, guarded(&reactions_, click));
}

} // namespace quelm::panel
