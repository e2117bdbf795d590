#include "panel/posture_groups.h"

#include "format/number_format.h"
#include "panel/page_layout.h"
#include "panel/widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVBoxLayout>

QString halfDegreesText(int position)
{
    return formatFloat("00.0", position / 2.0);
}

namespace {

void addRow(QGridLayout *grid, int row, ClickLabel *&label, const char *caption, QLineEdit *&edit,
            QScrollBar *&bar, int minimum, int maximum, const QString &hint)
{
    label = new ClickLabel(QString::fromLatin1(caption));
    edit = makeValueEdit(QStringLiteral("0"));
    bar = makeScrollBar(minimum, maximum, 0, 1, 8, hint);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(bar, row, 2, 1, 3);
}

} // namespace

PostureGroups buildPostureGroups(QVBoxLayout *page)
{
    PostureGroups p{};
    QGridLayout *g = nullptr;

    p.horizontal = makeGroup(QStringLiteral("Horizontal Eye Position"), page, &g);
    addRow(g, 0, p.horVersionLabel, "Version", p.horVer, p.hvScroll, -80, 80,
           QStringLiteral("Set horizontal version"));
    addRow(g, 1, p.horVergenceLabel, "Vergence", p.horVrg, p.hgScroll, 0, 80,
           QStringLiteral("Set horizontal vergence"));
    g->setColumnStretch(2, 1);

    p.vertical = makeGroup(QStringLiteral("Vertical Eye Position"), page, &g);
    addRow(g, 0, p.verVersionLabel, "Version", p.verVer, p.vvScroll, -80, 80,
           QStringLiteral("Set vertical version"));
    addRow(g, 1, p.verVergenceLabel, "Vergence", p.verVrg, p.vgScroll, -80, 80,
           QStringLiteral("Set vertical vergence"));
    g->setColumnStretch(2, 1);

    p.torsional = makeGroup(QStringLiteral("Torsional Eye Position"), page, &g);
    addRow(g, 0, p.torVersionLabel, "Version", p.torVer, p.tvScroll, -180, 180,
           QStringLiteral("Set torsional version"));
    addRow(g, 1, p.torVergenceLabel, "Vergence", p.torVrg, p.tgScroll, -180, 180,
           QStringLiteral("Set torsional vergence"));
    p.tvScroll->setEnabled(false);
    p.tgScroll->setEnabled(false);

    p.useDonders = new RadioButton(QStringLiteral("Donder's Law:"));
    p.custom = new RadioButton(QStringLiteral("Free Torsion"));
    p.useDonders->setPartner(p.custom);
    p.custom->setPartner(p.useDonders);
    p.useDonders->setSelected(true);
    p.pickDonders = makeScrollBar(0, 100, 0, 1, 1);
    p.listingLabel = new QLabel(QStringLiteral("Listing"));
    p.l2Label = new QLabel(QStringLiteral("L2"));
    p.dondersAmount = new QLabel(QStringLiteral("0.00"));
    p.dondersAmount->setAlignment(Qt::AlignCenter);
    g->addWidget(p.useDonders, 2, 0, 1, 2);
    g->addWidget(p.listingLabel, 2, 2);
    g->addWidget(p.pickDonders, 2, 3);
    g->addWidget(p.l2Label, 2, 4);
    g->addWidget(p.custom, 3, 0, 1, 2);
    g->addWidget(p.dondersAmount, 3, 3);
    g->setColumnStretch(3, 1);
    return p;
}
