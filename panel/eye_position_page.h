#pragma once

#include "chain/reactions.h"
#include "panel/posture_groups.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace quelm::panel {

class WidgetControls;

// "Eye Position": the current posture as version and vergence of the three rotations, the
// torsion law, the per-eye magnification, and the display scale that stands on the Options page
// but is refreshed together with the angles.
class EyePositionPage : public QWidget {
    Q_OBJECT
    PostureGroups posture_{};

  public:
    EyePositionPage(chain::EyePositionReactions &reactions, WidgetControls &controls,
                    QWidget *parent = nullptr);

    // The posture's widgets under this page's names.
    QGroupBox *const &horizontalGroup = posture_.horizontal;
    ClickLabel *const &Label4 = posture_.horVersion.label;
    QLineEdit *const &HorVer = posture_.horVersion.edit;
    QScrollBar *const &HVScroll = posture_.horVersion.scroll;
    ClickLabel *const &Label5 = posture_.horVergence.label;
    QLineEdit *const &HorVrg = posture_.horVergence.edit;
    QScrollBar *const &HGScroll = posture_.horVergence.scroll;
    QGroupBox *const &verticalGroup = posture_.vertical;
    ClickLabel *const &Label1 = posture_.verVersion.label;
    QLineEdit *const &VerVer = posture_.verVersion.edit;
    QScrollBar *const &VVScroll = posture_.verVersion.scroll;
    ClickLabel *const &Label2 = posture_.verVergence.label;
    QLineEdit *const &VerVrg = posture_.verVergence.edit;
    QScrollBar *const &VGScroll = posture_.verVergence.scroll;
    QGroupBox *const &torsionalGroup = posture_.torsional;
    ClickLabel *const &Label3 = posture_.torVersion.label;
    QLineEdit *const &TorVer = posture_.torVersion.edit;
    QScrollBar *const &TVScroll = posture_.torVersion.scroll;
    ClickLabel *const &Label6 = posture_.torVergence.label;
    QLineEdit *const &TorVrg = posture_.torVergence.edit;
    QScrollBar *const &TGScroll = posture_.torVergence.scroll;
    RadioButton *const &UseDonders = posture_.useDonders;
    RadioButton *const &Custom = posture_.custom;
    QScrollBar *const &PickDonders = posture_.pickDonders;
    QLabel *const &Label24 = posture_.listingLabel;
    QLabel *const &Label26 = posture_.l2Label;
    QLabel *const &DondersAmount = posture_.dondersAmount;

    QGroupBox *magnificationGroup;
    QCheckBox *ActivateMag;
    QLineEdit *MagLEX, *MagLEY, *MagREX, *MagREY;
    // The display-scale pair; the Options page places them in its "Display" group.
    QLabel *scaleCaption;
    QScrollBar *SetScale;
    QLineEdit *Magni;

  private:
    chain::EyePositionReactions &reactions_;
};

} // namespace quelm::panel
