#pragma once

#include "chain/reactions.h"
#include "panel/posture_groups.h"

#include <QWidget>

class QCheckBox;
class QColor;

namespace quelm::panel {

class WidgetControls;

// "Reference": a second posture of the eyes that the display can measure from. It is locked until
// unlocked for editing by hand, or it follows the current posture of the Eye Position page.
class ReferencePage : public QWidget {
    Q_OBJECT
    PostureGroups posture_{};

  public:
    ReferencePage(chain::ReferenceReactions &reactions, WidgetControls &controls, QWidget *parent = nullptr);
    ~ReferencePage() override;

    // The posture's widgets under this page's names.
    QGroupBox *const &horizontalGroup = posture_.horizontal;
    ClickLabel *const &Label27 = posture_.horVersion.label;
    QLineEdit *const &CSHorVer = posture_.horVersion.edit;
    QScrollBar *const &CSHVScroll = posture_.horVersion.scroll;
    ClickLabel *const &Label28 = posture_.horVergence.label;
    QLineEdit *const &CSHorVrg = posture_.horVergence.edit;
    QScrollBar *const &CSHGScroll = posture_.horVergence.scroll;
    QGroupBox *const &verticalGroup = posture_.vertical;
    ClickLabel *const &Label29 = posture_.verVersion.label;
    QLineEdit *const &CSVerVer = posture_.verVersion.edit;
    QScrollBar *const &CSVVScroll = posture_.verVersion.scroll;
    ClickLabel *const &Label30 = posture_.verVergence.label;
    QLineEdit *const &CSVerVrg = posture_.verVergence.edit;
    QScrollBar *const &CSVGScroll = posture_.verVergence.scroll;
    QGroupBox *const &torsionalGroup = posture_.torsional;
    ClickLabel *const &Label31 = posture_.torVersion.label;
    QLineEdit *const &CSTorVer = posture_.torVersion.edit;
    QScrollBar *const &CSTVScroll = posture_.torVersion.scroll;
    ClickLabel *const &Label32 = posture_.torVergence.label;
    QLineEdit *const &CSTorVrg = posture_.torVergence.edit;
    QScrollBar *const &CSTGScroll = posture_.torVergence.scroll;
    RadioButton *const &CSUseDonders = posture_.useDonders;
    RadioButton *const &CSCustom = posture_.custom;
    QScrollBar *const &CSPickDonders = posture_.pickDonders;
    QLabel *const &Label33 = posture_.listingLabel;
    QLabel *const &Label34 = posture_.l2Label;
    QLabel *const &CSDondersAmount = posture_.dondersAmount;

    QCheckBox *UseCS, *UnlockIt, *CSEpipolar;

  private:
    // The three groups are enabled exactly while the reference is unlocked, and coloured so.
    void showLock();
    static void colourGroup(QGroupBox *group, const QColor &colour);
    chain::ReferenceReactions &reactions_;
    const WidgetControls &controls_;
    std::size_t watcher_;
};

} // namespace quelm::panel
