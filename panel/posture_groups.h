#pragma once

#include "chain/posture_controls.h"
#include "panel/guard.h"
#include "panel/widgets.h"

#include <QLineEdit>
#include <QScrollBar>
#include <array>

class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace quelm::panel {

class WidgetControls;

// One row of a posture group: a caption that resets the row, the value edit and the scroll bar in
// half degrees.
struct PostureRowWidgets {
    ClickLabel *label;
    QLineEdit *edit;
    QScrollBar *scroll;
};

// The three posture groups that the Eye Position page and the Reference page share: horizontal,
// vertical and torsional version and vergence, and the torsion law.
struct PostureGroups {
    QGroupBox *horizontal, *vertical, *torsional;
    PostureRowWidgets horVersion, horVergence, verVersion, verVergence, torVersion, torVergence;
    RadioButton *useDonders, *custom;
    QScrollBar *pickDonders;
    QLabel *listingLabel, *l2Label, *dondersAmount;

    // In the order of PostureControls::rows().
    std::array<PostureRowWidgets, 6> rows() const
    {
        return {horVersion, horVergence, verVersion, verVergence, torVersion, torVergence};
    }
};

// Builds the groups into the page and binds their widgets to the posture's names.
PostureGroups buildPostureGroups(QVBoxLayout *pageLayout, WidgetControls &controls,
                                 const chain::PostureControls &names);

// Connects the rows' captions to the page's reactions to their clicks (in the order of
// PostureControls::rows()), each through the error boundary; the rest of the groups reacts through
// the store.
template <class Reactions>
void connectPostureLabels(QObject *page, const PostureGroups &p, Reactions &reactions,
                          const std::array<void (Reactions::*)(), 6> &labelClick)
{
    const auto rows = p.rows();
    for (std::size_t i = 0; i < rows.size(); ++i)
        QObject::connect(rows[i].label, &ClickLabel::clicked, page, guarded(&reactions, labelClick[i]));
}

} // namespace quelm::panel
