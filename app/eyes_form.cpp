/*
 * Gives the eye view its caption, white background and first size of 300 by 160; PictureWindow
 * does the rest.
 */
#include "app/eyes_form.h"

#include "render/palette.h"

namespace quelm::app {

using namespace quelm::render;

TFormEyes::TFormEyes(PictureSource source)
    : PictureWindow(QStringLiteral("Eye Spy"), minimumOuterSize, QSize(300, 160), QColor(palette::white),
                    std::move(source))
{
}

} // namespace quelm::app
