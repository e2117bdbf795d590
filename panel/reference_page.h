#pragma once

#include <QWidget>

class Shell;
class WidgetControls;

class ReferencePage : public QWidget {
    Q_OBJECT
  public:
    ReferencePage(Shell &shell, WidgetControls &controls, QWidget *parent = nullptr);

  private:
    Shell &shell_;
};
