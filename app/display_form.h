#pragma once

#include "app/picture_window.h"

class TFormMain;

// "The Geometry is Out There": shows displayBitmap; a resize redraws it at the new size at once;
// the key "s" requests the data export.
class TFormDisplay : public PictureWindow {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{400, 250};
    explicit TFormDisplay(TFormMain &main);

  protected:
    void FormResize() override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void FormCreate();
    void FormKeyPress(const QString &typed);
    TFormMain &main_;
};
