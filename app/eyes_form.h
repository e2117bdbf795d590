#pragma once

#include "app/picture_window.h"
#include "chain/picture_sizes.h"

namespace quelm::app {

// "Eye Spy": shows eyesBitmap; a resize redraws it at the new size at once.
class TFormEyes : public PictureWindow {
    Q_OBJECT
  public:
    static constexpr QSize minimumOuterSize{chain::eyesMinimumOuterSize.width,
                                            chain::eyesMinimumOuterSize.height};
    explicit TFormEyes(PictureSource source);
};

} // namespace quelm::app
