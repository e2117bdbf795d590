#pragma once

#include <QWidget>

class EyePositionPage;
class Shell;
class WidgetControls;

class OptionsPage : public QWidget {
    Q_OBJECT
  public:
    OptionsPage(Shell &shell, WidgetControls &controls, EyePositionPage &eyePosition,
                QWidget *parent = nullptr);

  private:
    Shell &shell_;
};
