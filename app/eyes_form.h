#pragma once

#include "app/picture_menu.h"

#include <QWidget>

class TFormMain;

// "Eye Spy": shows eyesBitmap; a resize redraws it at the new size at once.
class TFormEyes : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{300, 150};
    explicit TFormEyes(TFormMain &main);

    // Where "Save Picture…" writes; the save dialog unless a test puts its own in its place.
    PicturePrompt picturePrompt;

  protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

  private:
    void FormCreate();
    void FormResize();
    TFormMain &main_;
};
