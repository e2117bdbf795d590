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
                                 const PostureControls &names);

// A posture page's handlers, those of the rows in the order of PostureControls::rows().
template <class Page> struct PostureHandlers {
    std::array<void (Page::*)(int), 6> scrollChange;
    std::array<void (Page::*)(), 6> labelClick;
    // The change of the four version and vergence edits, and of the two torsion edits.
    void (Page::*positionChange)();
    void (Page::*torsionChange)();
    // The click of either torsion-law button.
    void (Page::*lawClick)();
    void (Page::*pickDondersChange)(int);
};

// Connects the groups' widgets to the page's handlers, each through the error boundary.
template <class Page> void connectPosture(Page *page, const PostureGroups &p, const PostureHandlers<Page> &h)
{
    const auto rows = p.rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        QObject::connect(rows[i].scroll, &QScrollBar::valueChanged, page, guarded(page, h.scrollChange[i]));
        QObject::connect(rows[i].label, &ClickLabel::clicked, page, guarded(page, h.labelClick[i]));
    }
    for (const PostureRowWidgets &row : {p.horVersion, p.horVergence, p.verVersion, p.verVergence})
        QObject::connect(row.edit, &QLineEdit::textChanged, page, guarded(page, h.positionChange));
    for (const PostureRowWidgets &row : {p.torVersion, p.torVergence})
        QObject::connect(row.edit, &QLineEdit::textChanged, page, guarded(page, h.torsionChange));
    QObject::connect(p.useDonders, &RadioButton::selected, page, guarded(page, h.lawClick));
    QObject::connect(p.custom, &RadioButton::selected, page, guarded(page, h.lawClick));
    QObject::connect(p.pickDonders, &QScrollBar::valueChanged, page, guarded(page, h.pickDondersChange));
}
