/*
 * Gives the eye view its title, sizes and white background; drawing and resizing are left to
 * PictureWindow.
 */
#include "app/eyes_form.h"

#include "desktop/bitmap_image.h"
#include "render/palette.h"

namespace quelm::app {

using namespace quelm::render;

TFormEyes::TFormEyes(PictureSource source)
    : PictureWindow(QString::fromUtf8(chain::eyesTitle), minimumOuterSize,
                    desktop::qSize(chain::eyesStartSize), QColor(palette::white), std::move(source))
{
}

} // namespace quelm::app
