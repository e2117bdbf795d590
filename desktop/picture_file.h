#pragma once

#include "render/bitmap.h"
#include "render/display_list.h"

#include <QString>
#include <optional>

namespace quelm::desktop {

enum class PictureFormat { Png, Svg };

// The format a file name asks for by its extension (".png" or ".svg", any case), if any.
std::optional<PictureFormat> pictureFormatOf(const QString &path);

// Whether the name's last suffix is another picture format that images can be written in
// (".jpg", ".bmp", any case): the user asked for a type of picture, not for part of a name.
bool namesOtherPictureFormat(const QString &path);

// Writes one window's picture: PNG is the bitmap pixel for pixel, SVG the list's primitives as
// vectors, sized as the list sizes its bitmap. When the list gives no size (its repaint stopped
// before the frame set-up, so the window still shows the previous picture), the SVG holds the
// bitmap instead. The same inputs give the same bytes. The file is written as a whole (a full disk
// leaves the earlier picture in place). Throws a FileError naming the file.
void savePicture(const QString &path, const render::DisplayList &list, const render::Bitmap &bitmap,
                 const QString &title);

} // namespace quelm::desktop
