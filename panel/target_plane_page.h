#pragma once

#include <QWidget>

class Shell;
class WidgetControls;

class TargetPlanePage : public QWidget {
    Q_OBJECT
  public:
    TargetPlanePage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

  private:
    Shell &shell_;
};
