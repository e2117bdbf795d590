#pragma once

#include <QWidget>

class ClickLabel;
class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class RadioButton;
class Shell;
class WidgetControls;

// "Reference": a second posture of the eyes that the display can measure from. It is locked until
// unlocked for editing by hand, or it follows the current posture of the Eye Position page.
class ReferencePage : public QWidget {
    Q_OBJECT
  public:
    ReferencePage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

    QGroupBox *horizontalGroup, *verticalGroup, *torsionalGroup;
    ClickLabel *Label27, *Label28, *Label29, *Label30, *Label31, *Label32;
    QLineEdit *CSHorVer, *CSHorVrg, *CSVerVer, *CSVerVrg, *CSTorVer, *CSTorVrg;
    QScrollBar *CSHVScroll, *CSHGScroll, *CSVVScroll, *CSVGScroll, *CSTVScroll, *CSTGScroll;
    RadioButton *CSUseDonders, *CSCustom;
    QScrollBar *CSPickDonders;
    QLabel *Label33, *Label34, *CSDondersAmount;
    QCheckBox *UseCS, *UnlockIt, *CSEpipolar;

    // Whether CSTorVer and CSTorVrg notify CSHorVerChange: at start they do; from the first click
    // on a reference torsion-law button on, exactly while "Free Torsion" is selected.
    bool torsionEditsNotify = true;

    void CSHVScrollChange(int position);
    void CSHGScrollChange(int position);
    void CSVVScrollChange(int position);
    void CSVGScrollChange(int position);
    void CSTVScrollChange(int position);
    void CSTGScrollChange(int position);
    void Label27Click();
    void Label28Click();
    void Label29Click();
    void Label30Click();
    void Label31Click();
    void Label32Click();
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
