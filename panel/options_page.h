#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace quelm::panel {

class EyePositionPage;
class RadioButton;
class WidgetControls;

// "Options": what the geometry display shows and how — the items drawn, the spacing and alignment
// of the epipolar lines, the coordinate system, the scale and the coordinate squares.
class OptionsPage : public QWidget {
    Q_OBJECT
  public:
    OptionsPage(WidgetControls &controls, EyePositionPage &eyePosition, QWidget *parent = nullptr);

    QGroupBox *itemsGroup, *epipolarGroup, *displayGroup;
    QCheckBox *DrEpiLin, *DrDots, *DrDisp, *ShowPlane, *ShowPlaneDisp;
    // Ticked by the display window's export request, never shown.
    QCheckBox *WriteFile;
    QCheckBox *DrAlignX, *DrAlignY;
    QLabel *dEpipolarCaption;
    QLineEdit *dEpipolar;
    RadioButton *UseFick, *UseHH;
    QCheckBox *DrSquares;
    QLineEdit *SquareDist;
    QLabel *picture;
};

} // namespace quelm::panel
