#pragma once

#include "app/picture_menu.h"

#include <QWidget>

class TFormMain;

// "The Geometry is Out There": shows displayBitmap; a resize redraws it at the new size at once;
// the key "s" requests the data export.
class TFormDisplay : public QWidget {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{400, 250};
    explicit TFormDisplay(TFormMain &main);

    // Where "Save Picture…" writes; the save dialog unless a test puts its own in its place.
    PicturePrompt picturePrompt;

  protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void FormCreate();
    void FormResize();
    void FormKeyPress(const QString &typed);
    TFormMain &main_;
};
