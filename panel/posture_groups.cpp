/*
 * Builds the horizontal, vertical and torsional groups of a posture and binds their widgets to the
 * controls listed in names. The widgets are first created and placed, then bound together at the
 * end, the rows from two parallel lists. The returned struct holds plain pointers; the widgets
 * belong to the groups they were added to.
 */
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

PostureRowWidgets addRow(QGridLayout *grid, int row, const PostureRow &names)
{
    PostureRowWidgets w{new ClickLabel(caption(names.edit)), makeValueEdit(), makeScrollBar(names.scroll)};
    grid->addWidget(w.label, row, 0);
    grid->addWidget(w.edit, row, 1);
    // Spanning columns 2 to 4 makes the bar as wide as the Listing label, the law's bar and the L2
    // label together in the torsional group.
    grid->addWidget(w.scroll, row, 2, 1, 3);
    return w;
}

} // namespace

PostureGroups buildPostureGroups(QVBoxLayout *page, WidgetControls &controls, const PostureControls &names)
{
    PostureGroups p{};
    QGridLayout *g = nullptr;

    p.horizontal = makeGroup(groupTitle(names.horVersion.edit), page, &g);
    p.horVersion = addRow(g, 0, names.horVersion);
    p.horVergence = addRow(g, 1, names.horVergence);
    // Nothing starts in columns 3 and 4 of this group, so column 2 takes the spare width for the
    // bars.
    g->setColumnStretch(2, 1);

    p.vertical = makeGroup(groupTitle(names.verVersion.edit), page, &g);
    p.verVersion = addRow(g, 0, names.verVersion);
    p.verVergence = addRow(g, 1, names.verVergence);
    g->setColumnStretch(2, 1);

    p.torsional = makeGroup(groupTitle(names.torVersion.edit), page, &g);
    p.torVersion = addRow(g, 0, names.torVersion);
    p.torVergence = addRow(g, 1, names.torVergence);

    p.useDonders = new RadioButton(caption(names.useDonders));
    p.custom = new RadioButton(caption(names.custom));
    // The partners are set in both directions, which needs both buttons to exist first.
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
    // Here the stretch goes to column 3, so that the law's bar grows while the labels at its ends
    // keep their width.
    g->setColumnStretch(3, 1);

    const auto rows = p.rows();
    const auto rowNames = names.rows();
    // Both lists must give the rows in the same order and number, since they are paired by index
    // alone; a mismatch would bind an edit or bar to another row's control.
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
