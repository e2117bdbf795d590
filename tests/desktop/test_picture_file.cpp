// Saving a window's picture: PNG is the bitmap pixel for pixel, SVG the same primitives as
// vectors; the same inputs give the same bytes.
#include "desktop/bitmap_image.h"
#include "desktop/picture_file.h"
#include "format/file_error.h"
#include "render/canvas_raster.h"
#include "support/file_size_limit.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::desktop;
using namespace quelm::render;

// Lets the data table of formatFromExtension hold the optional in a column, since QTest stores
// column values by their meta type. The macro has to stand outside every namespace.
Q_DECLARE_METATYPE(std::optional<PictureFormat>)

namespace {

constexpr QRgb Background = qRgb(0, 0, 0);
constexpr QRgb Pen = qRgb(255, 0, 0);
constexpr QRgb Brush = qRgb(0, 128, 0);
constexpr QRgb Trace = qRgb(192, 192, 192);

// A small picture of axis-aligned shapes, which the vector painting covers exactly.
DisplayList scene()
{
    // Later calls paint over earlier ones, so the background fill comes first. The tests below
    // repeat the 12 by 7 size as literals, which must change together with it.
    DisplayList l;
    l.resize(12, 7);
    l.setBrush(Background);
    l.fillRect(0, 0, 12, 7);
    l.setPen(Pen);
    l.setBrush(Brush);
    l.rectangle(1, 1, 6, 5);
    l.setPen(Trace);
    l.moveTo(7, 3);
    l.lineTo(11, 3);
    return l;
}

// Makes the bitmap that goes with a list, for the tests that hand savePicture a matching pair.
Bitmap rasterized(const DisplayList &l)
{
    Bitmap image;
    rasterize(l, image);
    return image;
}

// A file that cannot be opened reads as empty, just like an empty one. Two such results compare
// equal, so a test that compares two saves first checks that the bytes hold a real picture.
QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The SVG drawn back at one unit per pixel; Qt's renderer softens edges, so each pixel is taken
// as the nearest colour of the scene.
QImage renderedBack(const QString &path, QSize size)
{
    QSvgRenderer renderer(path);
    QImage image(size, QImage::Format_RGB32);
    // White is in the palette below but not in the scene, so a pixel the SVG leaves uncovered
    // stays white and shows up as a difference.
    image.fill(Qt::white);
    // The null image differs from any real bitmap's image, so an unreadable SVG fails the caller's
    // comparison.
    if (!renderer.isValid()) return QImage();
    QPainter painter(&image);
    renderer.render(&painter);
    // Painting has to be over before the loop reads and rewrites the pixels of the same image.
    painter.end();
    // A new scene colour must be added here, or its pixels would turn into another colour. The
    // closest pair is Trace and white, 3 · 63² = 11907 apart in squared distance; closer colours
    // would leave less room for softened edges.
    const QList<QRgb> palette{Background, Pen, Brush, Trace, qRgb(255, 255, 255)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            // A softened (150, 0, 0) is 105² = 11025 from Pen and 150² = 22500 from Background, so
            // it becomes Pen.
            auto distance = [c](QRgb p) {
                const int r = qRed(c) - qRed(p), g = qGreen(c) - qGreen(p), b = qBlue(c) - qBlue(p);
                return r * r + g * g + b * b;
            };
            image.setPixel(x, y, *std::min_element(palette.begin(), palette.end(), [&](QRgb a, QRgb b) {
                               return distance(a) < distance(b);
                           }));
        }
    return image;
}

// What a test reads from an SVG: it must be well-formed XML from start to end.
struct Svg {
    bool wellFormed = false;
    QString rootName;
    QHash<QString, QString> root; // the root element's attributes
    QString title;
    QHash<QString, int> elements;
};

// Walks the start tags once and collects what the tests ask for. The reader reports its end after
// an error as well as after the whole document, so the loop stops on broken XML too, and hasError
// afterwards tells the two apart.
Svg parsed(const QByteArray &bytes)
{
    Svg svg;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        // The first start tag of a document is its root; the name set here keeps later elements
        // from overwriting the attributes.
        if (svg.rootName.isEmpty()) {
            svg.rootName = name;
            for (const QXmlStreamAttribute &a : xml.attributes())
                svg.root[a.name().toString()] = a.value().toString();
        }
        // A name seen for the first time starts at 0. The root is counted as well.
        ++svg.elements[name];
        // Gives the text with its entities resolved and moves the reader on to the title's end
        // tag. A child element inside the title counts as an error, so wellFormed turns false.
        if (name == QLatin1String("title")) svg.title = xml.readElementText();
    }
    svg.wellFormed = !xml.hasError();
    return svg;
}

} // namespace

// The folder is shared by the tests and goes away with the object. Each test uses file names of
// its own in it, so that none finds another's picture.
class TestPictureFile : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

  private slots:
    // The rows fix that case does not matter, that only the last extension counts and that a bare
    // name without a dot has none.
    void formatFromExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<PictureFormat>>("format");
        QTest::newRow("png") << "a/b.png" << std::optional(PictureFormat::Png);
        QTest::newRow("PNG") << "b.PNG" << std::optional(PictureFormat::Png);
        QTest::newRow("svg") << "c.svg" << std::optional(PictureFormat::Svg);
        QTest::newRow("Svg") << "c.Svg" << std::optional(PictureFormat::Svg);
        QTest::newRow("other extension") << "d.jpg" << std::optional<PictureFormat>();
        QTest::newRow("png not last") << "e.png.txt" << std::optional<PictureFormat>();
        QTest::newRow("no dot") << "png" << std::optional<PictureFormat>();
        QTest::newRow("empty") << "" << std::optional<PictureFormat>();
    }
    void formatFromExtension()
    {
        QFETCH(QString, path);
        QFETCH(std::optional<PictureFormat>, format);
        QCOMPARE(pictureFormatOf(path), format);
    }

    void pngIsTheBitmap()
    {
        const DisplayList l = scene();
        const Bitmap bitmap = rasterized(l);
        const QString path = dir.filePath("display.png");
        savePicture(path, l, bitmap, "Eye Spy");
        const QByteArray bytes = contents(path);
        // The eight bytes that open each PNG file. This also proves that the file was written,
        // before its bytes serve as the reference for the second save.
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        QImage back;
        QVERIFY(back.loadFromData(bytes, "PNG"));
        QCOMPARE(back.size(), QSize(12, 7));
        // Comparing images in QTest includes their pixel format, and a PNG may load in another
        // one, hence the conversion before the comparison.
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), imageOf(bitmap));

        savePicture(path, l, bitmap, "Eye Spy");
        QCOMPARE(contents(path), bytes);
    }

    // The bitmap is what the window shows, also where the list would draw something else.
    void pngTakesTheBitmapNotTheList()
    {
        // Both the size and the colours differ from the scene's 12 by 7, so a picture drawn from
        // the list could not pass.
        Bitmap bitmap(Size{5, 4});
        bitmap.fill(Pen);
        const QString path = dir.filePath("bitmap.png");
        savePicture(path, scene(), bitmap, "Eye Spy");
        QImage back(path);
        QCOMPARE(back.convertToFormat(QImage::Format_RGB32), imageOf(bitmap));
    }

    void svgIsTheListAsVectors()
    {
        const DisplayList l = scene();
        const Bitmap bitmap = rasterized(l);
        const QString path = dir.filePath("display.svg");
        savePicture(path, l, bitmap, "The Geometry is Out There");
        const QByteArray bytes = contents(path);

        const Svg svg = parsed(bytes);
        QVERIFY(svg.wellFormed);
        QCOMPARE(svg.rootName, QString("svg"));
        // Plain numbers without a unit, equal to the viewBox, make one unit of the drawing one
        // pixel.
        QCOMPARE(svg.root.value("width"), QString("12"));
        QCOMPARE(svg.root.value("height"), QString("7"));
        QCOMPARE(svg.root.value("viewBox"), QString("0 0 12 7"));
        QCOMPARE(svg.title, QString("The Geometry is Out There"));
        // An image element would mean an embedded bitmap. The two rectangles expected at least are
        // the background fill and the framed shape; the count is a lower bound, so further ones do
        // no harm.
        QCOMPARE(svg.elements.value("image"), 0);
        QVERIFY(svg.elements.value("rect") >= 2);

        QCOMPARE(renderedBack(path, QSize(12, 7)), imageOf(bitmap));
        savePicture(path, l, bitmap, "The Geometry is Out There");
        QCOMPARE(contents(path), bytes);
    }

    // A repaint that stopped before its frame set-up drew nothing: the window still shows the
    // previous picture, and so does the SVG.
    void svgWithoutListSizeHoldsTheBitmap()
    {
        DisplayList unsized;
        const Bitmap bitmap = rasterized(scene());
        const QString path = dir.filePath("unsized.svg");
        savePicture(path, unsized, bitmap, "Eye Spy");
        const Svg svg = parsed(contents(path));
        QVERIFY(svg.wellFormed);
        QCOMPARE(svg.root.value("width"), QString("12"));
        QCOMPARE(svg.root.value("height"), QString("7"));
        // The reverse of the vector case: with no size in the list, the bitmap is embedded and
        // gives the drawing its size.
        QCOMPARE(svg.elements.value("image"), 1);
        QCOMPARE(renderedBack(path, QSize(12, 7)), imageOf(bitmap));
    }

    // A bare ampersand or angle bracket from the title would break the XML. Reading the title back
    // unchanged shows that the characters were escaped, and escaped only once.
    void titleIsEscaped()
    {
        const DisplayList l = scene();
        const QString path = dir.filePath("title.svg");
        savePicture(path, l, rasterized(l), "A & <B>");
        const Svg svg = parsed(contents(path));
        QVERIFY(svg.wellFormed);
        QCOMPARE(svg.title, QString("A & <B>"));
    }

    void replacesAnExistingFile()
    {
        const DisplayList l = scene();
        const Bitmap bitmap = rasterized(l);
        const QString path = dir.filePath("again.png");
        {
            // The inner block closes the file, and so writes it out, before savePicture replaces
            // it. Its bytes are no PNG, so the load below succeeds only with the new picture.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100000, 'x'));
        }
        savePicture(path, l, bitmap, "Eye Spy");
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), imageOf(bitmap));
    }

    // A disk that fills up while the picture is written leaves the earlier picture whole.
    void fullDiskKeepsTheEarlierPicture_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG") << "full.png";
        QTest::newRow("SVG") << "full.svg";
    }
    void fullDiskKeepsTheEarlierPicture()
    {
        QFETCH(QString, name);
        // A folder of its own, because the test lists everything in it at the end.
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QByteArray earlier = "an earlier picture";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        const DisplayList l = scene();
        const Bitmap bitmap = rasterized(l);
        try {
            // Sixteen bytes hold neither format: a PNG's signature and header chunk alone take 8 +
            // 25 = 33. The limit is set after the earlier picture is written and ends when the
            // exception leaves the try block, before the checks.
            const FileSizeLimit full(16);
            savePicture(path, l, bitmap, "Eye Spy");
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
        }
        QCOMPARE(contents(path), earlier);
        // Hidden files are listed too, so a temporary file left beside the picture would be
        // noticed.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    void failuresNameTheFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("nullBitmap");
        QTest::addColumn<QString>("says");
        QTest::newRow("other picture type") << "picture.jpg" << false << "saved as PNG or SVG, not as JPG";
        QTest::newRow("other extension") << "picture.txt" << false << "must end in .png or .svg";
        QTest::newRow("no such folder") << "missing/picture.png" << false << "";
        QTest::newRow("a folder") << "folder.svg" << false << "";
        QTest::newRow("no picture yet") << "empty.png" << true << "no picture yet";
    }
    void failuresNameTheFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, nullBitmap);
        QFETCH(QString, says);
        // Runs for each row in the same shared folder; mkpath also succeeds when the folder is
        // already there, where mkdir would fail from the second row on.
        QVERIFY(QDir(dir.path()).mkpath("folder.svg"));
        const QString path = dir.filePath(name);
        const DisplayList l = scene();
        try {
            // The row with the null bitmap has a valid name, so its error can come only from the
            // bitmap.
            savePicture(path, l, nullBitmap ? Bitmap() : rasterized(l), "Eye Spy");
            QFAIL("no error");
        } catch (const FileError &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(path), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).contains(says), e.what());
        }
        // Asks for a file rather than for existence, since folder.svg does exist, as a folder, and
        // must not count as a saved picture.
        QVERIFY(!QFileInfo(path).isFile());
    }
};

QTEST_MAIN(TestPictureFile)
#include "test_picture_file.moc"
