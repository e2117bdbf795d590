#pragma once

#include "app/picture_window.h"

namespace quelm::chain {
class Controls;
} // namespace quelm::chain

namespace quelm::app {

// "The Geometry is Out There": shows displayBitmap; a resize redraws it at the new size at once;
// the key "s" requests the data export.
class TFormDisplay : public PictureWindow {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{400, 250};
    TFormDisplay(PictureSource source, chain::Controls &controls);

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void FormKeyPress(const QString &typed);
    chain::Controls &controls_;
};

} // namespace quelm::app
