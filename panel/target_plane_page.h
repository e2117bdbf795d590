#pragma once

#include "chain/reactions.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace quelm::panel {

class ClickLabel;
class WidgetControls;

// "Target Plane": where the plane of dots stands, how it is turned, its size and number of dots,
// and the automatic alignments the display applies to it. Every repaint it asks for is skipped
// while neither the plane nor its disparity traces are shown.
class TargetPlanePage : public QWidget {
    Q_OBJECT
  public:
    TargetPlanePage(chain::TargetPlaneReactions &reactions, WidgetControls &controls,
                    QWidget *parent = nullptr);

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

  private:
    chain::TargetPlaneReactions &reactions_;
};

} // namespace quelm::panel
