#pragma once

#include "render/bitmap.h"

#include <QImage>
#include <QSize>

namespace quelm::desktop {

// A bitmap's pixels as Qt's RGB32 image where they stand, not copied: valid while the bitmap lives
// unchanged, and read-only (a change would copy them). A null bitmap is a null image.
inline QImage imageOf(const render::Bitmap &bitmap)
{
    if (bitmap.isNull()) return QImage();
    return QImage(reinterpret_cast<const uchar *>(bitmap.bits()), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.bytesPerLine()), QImage::Format_RGB32);
}

inline QSize qSize(render::Size size)
{
    return QSize(size.width, size.height);
}

inline render::Size sizeOf(QSize size)
{
    return render::Size{size.width(), size.height()};
}

} // namespace quelm::desktop
