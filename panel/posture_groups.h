#pragma once

class ClickLabel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class QVBoxLayout;
class RadioButton;

// The three posture groups that the Eye Position page and the Reference page share: horizontal,
// vertical and torsional version and vergence, each a caption that resets, a value edit and a
// scroll bar in half degrees, and the torsion law.
struct PostureGroups {
    QGroupBox *horizontal, *vertical, *torsional;
    ClickLabel *horVersionLabel, *horVergenceLabel, *verVersionLabel, *verVergenceLabel, *torVersionLabel,
        *torVergenceLabel;
    QLineEdit *horVer, *horVrg, *verVer, *verVrg, *torVer, *torVrg;
    QScrollBar *hvScroll, *hgScroll, *vvScroll, *vgScroll, *tvScroll, *tgScroll;
    RadioButton *useDonders, *custom;
    QScrollBar *pickDonders;
    QLabel *listingLabel, *l2Label, *dondersAmount;
};

PostureGroups buildPostureGroups(QVBoxLayout *pageLayout);

// The text a posture edit shows for a scroll position in half degrees.
class QString;
QString halfDegreesText(int position);
