#pragma once

#include "app/picture_window.h"
#include "chain/picture_sizes.h"

namespace quelm::chain {
class ControlStore;
} // namespace quelm::chain

namespace quelm::app {

// "The Geometry is Out There": shows displayBitmap; a resize redraws it at the new size at once;
// the key "s" requests the data export.
class TFormDisplay : public PictureWindow {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{chain::displayMinimumOuterSize.width,
                                            chain::displayMinimumOuterSize.height};
    TFormDisplay(PictureSource source, chain::ControlStore &controls);

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void FormKeyPress(const QString &typed);
    chain::ControlStore &controls_;
};

} // namespace quelm::app
