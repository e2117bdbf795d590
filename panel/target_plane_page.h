#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace quelm::panel {

class ClickLabel;
class Shell;
class WidgetControls;

// "Target Plane": where the plane of dots stands, how it is turned, its size and number of dots,
// and the automatic alignments the display applies to it. Every repaint it asks for is skipped
// while neither the plane nor its disparity traces are shown.
class TargetPlanePage : public QWidget {
    Q_OBJECT
  public:
    TargetPlanePage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

    QGroupBox *positionGroup, *orientationGroup, *compositionGroup, *alignmentGroup;
    ClickLabel *Label8, *Label9, *Label11, *Label12, *Label14, *Label13;
    QLineEdit *PlaneX, *PlaneY, *PlaneZ, *PlaneAH, *PlaneAV, *PlaneAT;
    QScrollBar *PlaneXScroll, *PlaneYScroll, *PlaneZScroll, *PlaneAHScroll, *PlaneAVScroll, *PlaneATScroll;
    QLineEdit *targetPlaneWidth, *targetPlaneHeight, *targetPlaneNumX, *targetPlaneNumY;
    QCheckBox *FixationLock;
    QLineEdit *dFactor;
    QCheckBox *SlantAdjust;
    QLineEdit *CyclSlantH, *CyclSlantV;
    QCheckBox *WidthAdjust;
    QLineEdit *PlaneDH, *PlaneDV;
    // Read by the projection, never shown.
    QCheckBox *MakeCircles;

    void PlaneXScrollChange(int position);
    void PlaneYScrollChange(int position);
    void PlaneZScrollChange(int position);
    void PlaneAHScrollChange(int position);
    void PlaneAVScrollChange(int position);
    void PlaneATScrollChange(int position);
    void Label8Click();
    void Label9Click();
    void Label11Click();
    void Label12Click();
    void Label14Click();
    void Label13Click();
    void PlaneXChange();
    void CyclSlantVChange();
    void dFactorChange();
    void FixationLockClick();
    void SlantAdjustClick();
    void WidthAdjustClick();
    void MakeCirclesClick();

  private:
    Shell &shell_;
};

} // namespace quelm::panel
