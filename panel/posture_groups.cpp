#include "panel/posture_groups.h"

#include "panel/page_layout.h"
#include "panel/widget_controls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace quelm::panel {

using namespace quelm::format;
using namespace quelm::chain;

namespace {

PostureRowWidgets addRow(QGridLayout *grid, int row, const char *caption, const PostureRow &names,
                         const QString &hint)
{
    PostureRowWidgets w{new ClickLabel(QString::fromLatin1(caption)), makeValueEdit(),
                        makeScrollBar(names.scroll, hint)};
    grid->addWidget(w.label, row, 0);
    grid->addWidget(w.edit, row, 1);
    grid->addWidget(w.scroll, row, 2, 1, 3);
    return w;
}

} // namespace

PostureGroups buildPostureGroups(QVBoxLayout *page, WidgetControls &controls, const PostureControls &names)
{
    PostureGroups p{};
    QGridLayout *g = nullptr;

    p.horizontal = makeGroup(QStringLiteral("Horizontal Eye Position"), page, &g);
    p.horVersion = addRow(g, 0, "Version", names.horVersion, QStringLiteral("Set horizontal version"));
    p.horVergence = addRow(g, 1, "Vergence", names.horVergence, QStringLiteral("Set horizontal vergence"));
    g->setColumnStretch(2, 1);

    p.vertical = makeGroup(QStringLiteral("Vertical Eye Position"), page, &g);
    p.verVersion = addRow(g, 0, "Version", names.verVersion, QStringLiteral("Set vertical version"));
    p.verVergence = addRow(g, 1, "Vergence", names.verVergence, QStringLiteral("Set vertical vergence"));
    g->setColumnStretch(2, 1);

    p.torsional = makeGroup(QStringLiteral("Torsional Eye Position"), page, &g);
    p.torVersion = addRow(g, 0, "Version", names.torVersion, QStringLiteral("Set torsional version"));
    p.torVergence = addRow(g, 1, "Vergence", names.torVergence, QStringLiteral("Set torsional vergence"));

    p.useDonders = new RadioButton(QStringLiteral("Donder's Law:"));
    p.custom = new RadioButton(QStringLiteral("Free Torsion"));
    p.useDonders->setPartner(p.custom);
    p.custom->setPartner(p.useDonders);
    p.pickDonders = makeScrollBar(names.pickDonders);
    p.listingLabel = new QLabel(QStringLiteral("Listing"));
    p.l2Label = new QLabel(QStringLiteral("L2"));
    p.dondersAmount = new QLabel;
    p.dondersAmount->setAlignment(Qt::AlignCenter);
    g->addWidget(p.useDonders, 2, 0, 1, 2);
    g->addWidget(p.listingLabel, 2, 2);
    g->addWidget(p.pickDonders, 2, 3);
    g->addWidget(p.l2Label, 2, 4);
    g->addWidget(p.custom, 3, 0, 1, 2);
    g->addWidget(p.dondersAmount, 3, 3);
    g->setColumnStretch(3, 1);

    const auto rows = p.rows();
    const auto rowNames = names.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        controls.bind(rowNames[i].edit, rows[i].edit);
        controls.bind(rowNames[i].scroll, rows[i].scroll);
    }
    controls.bind(names.useDonders, p.useDonders);
    controls.bind(names.custom, p.custom);
    controls.bind(names.pickDonders, p.pickDonders);
    controls.bind(names.dondersAmount, p.dondersAmount);
    return p;
}

} // namespace quelm::panel
