/*
 * Turns a picture into PNG or SVG bytes in memory and only then hands them to replaceFile, so a
 * failure while encoding leaves an earlier file untouched. The path's extension alone picks the
 * encoder. Refusals found here go through fail(), which throws and so ends the save.
 */
#include "desktop/picture_file.h"

#include "desktop/bitmap_image.h"
#include "desktop/canvas_vector.h"
#include "desktop/replace_file.h"
#include "format/file_error.h"
#include "render/canvas_raster.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

namespace quelm::desktop {

using namespace quelm::format;
using namespace quelm::render;

namespace {

[[noreturn]] void fail(const QString &path, const QString &reason)
{
    // Both values go in with one arg() call, so a path that itself contains %2 stays as it is.
    throw FileError(QStringLiteral("Cannot write the picture '%1': %2").arg(path, reason).toStdString());
}

QByteArray pngOf(const QString &path, const Bitmap &bitmap)
{
    if (bitmap.isNull()) fail(path, QStringLiteral("there is no picture yet"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!imageOf(bitmap).save(&buffer, "PNG")) fail(path, QStringLiteral("the PNG could not be encoded"));
    return bytes;
}

QByteArray svgOf(const QString &path, const DisplayList &list, const Bitmap &bitmap, const QString &title)
{
    // A list that sizes its bitmap, even to nothing, is drawn as vectors.
    const std::optional<Size> listed = listSize(list);
    const bool sized = listed && listed->width >= 0 && listed->height >= 0;
    const QSize size = qSize(sized ? *listed : bitmap.size());
    // QSize::isEmpty() is true when either side is zero or less, so a list sized 0 × 300 is
    // refused here and does not fall back to the bitmap.
    if (size.isEmpty()) fail(path, QStringLiteral("there is no picture yet"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter is declared after the generator, so it is destroyed first, also when fail()
        // throws out of this block.
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setResolution(96);
        // The generator writes these as they stand, so the title is escaped here.
        svg.setTitle(title.toHtmlEscaped());
        svg.setDescription(QStringLiteral("Quelm"));
        QPainter painter;
        if (!painter.begin(&svg)) fail(path, QStringLiteral("the SVG could not be started"));
        if (sized)
            paintVector(list, painter);
        else
            painter.drawImage(0, 0, imageOf(bitmap));
        // The generator writes the finished document to the buffer when painting ends, so bytes is
        // complete only after this.
        painter.end();
    }
    // The generator gives the size in millimetres, which a browser turns back into pixels with a
    // rounding error; one unit per pixel, drawn with crisp edges, shows the bitmap's pixels.
    static const QRegularExpression root(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    QString text = QString::fromUtf8(bytes);
    // This replaces every match, but a title that contains such a tag cannot match, as its angle
    // brackets were escaped above. A 640 × 480 picture gets width 640 and height 480, matching its
    // view box.
    text.replace(root, QStringLiteral("<svg width=\"%1\" height=\"%2\" shape-rendering=\"crispEdges\"")
                           .arg(size.width())
                           .arg(size.height()));
    return text.toUtf8();
}

} // namespace

std::optional<PictureFormat> pictureFormatOf(const QString &path)
{
    if (path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) return PictureFormat::Png;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) return PictureFormat::Svg;
    return std::nullopt;
}

bool namesOtherPictureFormat(const QString &path)
{
    if (pictureFormatOf(path)) return false;
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    // Qt lists its formats in lower case, hence toLower(). For plot.v2 the suffix v2 is no image
    // format, so the answer is false.
    return !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix);
}

void savePicture(const QString &path, const DisplayList &list, const Bitmap &bitmap, const QString &title)
{
    const std::optional<PictureFormat> format = pictureFormatOf(path);
    // Checked before the general refusal, so that photo.bmp is told BMP is not offered, while
    // plot.v2 is told which endings are accepted.
    if (!format && namesOtherPictureFormat(path))
        fail(path, QStringLiteral("pictures are saved as PNG or SVG, not as %1")
                       .arg(QFileInfo(path).suffix().toUpper()));
    if (!format) fail(path, QStringLiteral("the name must end in .png or .svg"));
    // fail() does not return, so format holds a value from here on.
    const QByteArray bytes =
        *format == PictureFormat::Png ? pngOf(path, bitmap) : svgOf(path, list, bitmap, title);
    replaceFile(path.toStdString(), std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

} // namespace quelm::desktop
