#pragma once

#include <QWidget>

class TFormMain;

// "Eye Spy": shows eyesBitmap; a resize redraws it at the new size at once.
class TFormEyes : public QWidget {
    Q_OBJECT
  public:
    explicit TFormEyes(TFormMain &main);

  protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

  private:
    void FormCreate();
    void FormResize();
    TFormMain &main_;
};
