#pragma once

#include "chain/control_values.h"
#include "panel/posture_groups.h"
#include "panel/set_value.h"

#include <QWidget>

class QCheckBox;
class QColor;
class Shell;

// "Reference": a second posture of the eyes that the display can measure from. It is locked until
// unlocked for editing by hand, or it follows the current posture of the Eye Position page.
class ReferencePage : public QWidget {
    Q_OBJECT
    PostureGroups posture_{};

  public:
    ReferencePage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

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

    // Whether CSTorVer and CSTorVrg notify CSHorVerChange: at start they do; from the first click
    // on a reference torsion-law button on, exactly while "Free Torsion" is selected.
    bool torsionEditsNotify = true;

    void CSHVScrollChange(int position) { setText(CSHorVer, shownText(Ctl::CSHVScroll, position)); }
    void CSHGScrollChange(int position) { setText(CSHorVrg, shownText(Ctl::CSHGScroll, position)); }
    void CSVVScrollChange(int position) { setText(CSVerVer, shownText(Ctl::CSVVScroll, position)); }
    void CSVGScrollChange(int position) { setText(CSVerVrg, shownText(Ctl::CSVGScroll, position)); }
    void CSTVScrollChange(int position) { setText(CSTorVer, shownText(Ctl::CSTVScroll, position)); }
    void CSTGScrollChange(int position) { setText(CSTorVrg, shownText(Ctl::CSTGScroll, position)); }
    void Label27Click() { setPosition(CSHVScroll, 0); }
    void Label28Click() { setPosition(CSHGScroll, 0); }
    void Label29Click() { setPosition(CSVVScroll, 0); }
    void Label30Click() { setPosition(CSVGScroll, 0); }
    void Label31Click() { setPosition(CSTVScroll, 0); }
    void Label32Click() { setPosition(CSTGScroll, 0); }
    void CSHorVerChange();
    void CSCustomClick();
    void CSPickDondersChange(int position);
    void UnlockItClick();
    void CSEpipolarClick();
    void UseCSClick();

  private:
    void TorsionEditChange();
    static void colourGroup(QGroupBox *group, const QColor &colour);
    Shell &shell_;
};
