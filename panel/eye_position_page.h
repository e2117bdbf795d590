#pragma once

#include <QWidget>

class ClickLabel;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;
class RadioButton;
class Shell;
class WidgetControls;

// "Eye Position": the current posture as version and vergence of the three rotations, the
// torsion law, the per-eye magnification, and the display scale that stands on the Options page
// but is refreshed together with the angles.
class EyePositionPage : public QWidget {
    Q_OBJECT
  public:
    EyePositionPage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

    QGroupBox *horizontalGroup, *verticalGroup, *torsionalGroup, *magnificationGroup;
    ClickLabel *Label4, *Label5, *Label1, *Label2, *Label3, *Label6;
    QLineEdit *HorVer, *HorVrg, *VerVer, *VerVrg, *TorVer, *TorVrg;
    QScrollBar *HVScroll, *HGScroll, *VVScroll, *VGScroll, *TVScroll, *TGScroll;
    RadioButton *UseDonders, *Custom;
    QScrollBar *PickDonders;
    QLabel *Label24, *Label26, *DondersAmount;
    QCheckBox *ActivateMag;
    QLineEdit *MagLEX, *MagLEY, *MagREX, *MagREY;
    // The display-scale pair; the Options page places them in its "Display" group.
    QLabel *scaleCaption;
    QScrollBar *SetScale;
    QLineEdit *Magni;

    // Whether TorVer and TorVrg notify HorVerChange: at start they do; from the first click on
    // a torsion-law button on, exactly while "Free Torsion" is selected.
    bool torsionEditsNotify = true;

    void HVScrollChange(int position);
    void HGScrollChange(int position);
    void VVScrollChange(int position);
    void VGScrollChange(int position);
    void TVScrollChange(int position);
    void TGScrollChange(int position);
    void Label4Click();
    void Label5Click();
    void Label1Click();
    void Label2Click();
    void Label3Click();
    void Label6Click();
    void HorVerChange();
    void L2Click();
    void PickDondersChange(int position);
    void ActivateMagClick();
    void SetScaleChange(int position);

  private:
    void TorsionEditChange();
    void copyIntoReference();
    Shell &shell_;
};
