// The pictures (PNG and SVG of both windows) and the export files of named configurations, compared
// with the references in golden/. Pictures are compared by what they show, not by their bytes, so
// that another zlib or Qt, which writes other bytes for the same pixels, moves nothing: a PNG by its
// decoded pixels (the committed picture where it is small, a hash of the pixels for the million-dot
// ones), an SVG by the primitives it draws. The exports and the error texts keep byte hashes, since
// their bytes are the format. On a mismatch the produced picture, and where a reference picture
// exists a difference picture, go to golden-out/ in the test's folder, and the message names the
// first pixel or primitive that moved. A change that means to alter the output records the new
// references with QUELM_GOLDEN_WRITE=1 and says why in its commit.
#include "desktop/bitmap_image.h"
#include "support/golden_configs.h"
#include "support/program.h"

#include "app/export_dialog.h"
#include "desktop/picture_file.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QXmlStreamReader>
#include <QtTest>
#include <functional>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;
using namespace quelm::desktop;

namespace {

using golden::Config;
using golden::configs;

QString goldenDir()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../golden");
}

QString goldenPath()
{
    return goldenDir() + QStringLiteral("/hashes.txt");
}

// Pictures up to this size are committed as they are; larger ones, and those of the million-dot
// configurations, are kept as a hash of their pixels or primitives.
constexpr qint64 committedPictureLimit = 256 * 1024;

// "name/output hash" per line.
QMap<QString, QString> readGolden()
{
    QMap<QString, QString> golden;
    QFile f(goldenPath());
    if (!f.open(QIODevice::ReadOnly)) return golden;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2) golden.insert(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
    }
    return golden;
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

QImage decoded(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The pixels alone: the size, then every row's colours, whatever the file's compression.
QString pixelHash(const QImage &image)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QStringLiteral("%1x%2\n").arg(image.width()).arg(image.height()).toLatin1());
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x] | 0xff000000u;
            h.addData(QByteArrayView(reinterpret_cast<const char *>(&c), sizeof c));
        }
    }
    return QString::fromLatin1(h.result().toHex());
}

QString colour(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffffu, 6, 16, QLatin1Char('0'));
}

// Empty when the two show the same; otherwise where and how they first differ. The difference
// picture shows the reference dimmed, and every pixel that moved in red.
QString comparePixels(const QImage &produced, const QImage &reference, QImage *difference)
{
    if (produced.size() != reference.size())
        return QStringLiteral("size %1 x %2, the reference is %3 x %4")
            .arg(produced.width())
            .arg(produced.height())
            .arg(reference.width())
            .arg(reference.height());
    QString first;
    qint64 count = 0;
    *difference = QImage(reference.size(), QImage::Format_RGB32);
    for (int y = 0; y < reference.height(); ++y) {
        const auto *p = reinterpret_cast<const QRgb *>(produced.constScanLine(y));
        const auto *r = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        auto *d = reinterpret_cast<QRgb *>(difference->scanLine(y));
        for (int x = 0; x < reference.width(); ++x) {
            if ((p[x] & 0xffffffu) == (r[x] & 0xffffffu)) {
                d[x] = qRgb(128 + qRed(r[x]) / 2, 128 + qGreen(r[x]) / 2, 128 + qBlue(r[x]) / 2);
                continue;
            }
            d[x] = qRgb(255, 0, 0);
            if (count++ == 0)
                first = QStringLiteral("pixel (%1, %2) is %3, the reference has %4")
                            .arg(x)
                            .arg(y)
                            .arg(colour(p[x]))
                            .arg(colour(r[x]));
        }
    }
    return count == 0 ? QString() : first + QStringLiteral("; %1 pixels differ").arg(count);
}

// What an SVG draws: each shape with its geometry and the style it is drawn in, inherited from its
// groups, one line each in document order. The header, the generator's comments and how the
// writer groups the shapes do not count.
QStringList svgPrimitives(const QString &path)
{
    static const QStringList shapes{"path",   "rect",    "polyline", "polygon", "line",
                                    "circle", "ellipse", "text",     "image"};
    QFile f(path);
    QStringList primitives;
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("missing")};
    QXmlStreamReader xml(&f);
    QList<QMap<QString, QString>> styles{{}};
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            QMap<QString, QString> style = styles.last();
            QMap<QString, QString> own;
            for (const QXmlStreamAttribute &a : xml.attributes())
                own.insert(a.name().toString(), a.value().toString());
            const QString name = xml.name().toString();
            if (name == QLatin1String("g")) {
                for (auto it = own.begin(); it != own.end(); ++it) style.insert(it.key(), it.value());
            } else if (shapes.contains(name)) {
                QStringList line{name};
                QMap<QString, QString> all = style;
                for (auto it = own.begin(); it != own.end(); ++it) all.insert(it.key(), it.value());
                for (auto it = all.begin(); it != all.end(); ++it) line << it.key() + '=' + it.value();
                const bool hasText = name == QLatin1String("text");
                // Reading a text's content reads its end too, so it has no end below to pop a style.
                if (hasText) line << QStringLiteral("content=") + xml.readElementText();
                primitives << line.join(' ');
                if (!hasText) styles << style;
                break;
            } else if (name == QLatin1String("title") || name == QLatin1String("desc")) {
                primitives << name + QStringLiteral(" content=") + xml.readElementText();
                break;
            }
            styles << style;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (styles.size() > 1) styles.removeLast();
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) primitives << QStringLiteral("unreadable: ") + xml.errorString();
    return primitives;
}

QString comparePrimitives(const QStringList &produced, const QStringList &reference)
{
    const qsizetype n = std::min(produced.size(), reference.size());
    for (qsizetype i = 0; i < n; ++i)
        if (produced[i] != reference[i])
            return QStringLiteral("primitive %1 is\n  %2\nthe reference has\n  %3")
                .arg(i)
                .arg(produced[i], reference[i]);
    if (produced.size() != reference.size())
        return QStringLiteral("%1 primitives, the reference has %2")
            .arg(produced.size())
            .arg(reference.size());
    return {};
}

struct Output {
    QString name; // display.png, eyes.svg, data.pla, reports
    QString path; // the file produced, empty for the reports
    QString hash; // of the bytes, for what is compared by hash
};

// Every output of one configuration, written into out.
QList<Output> render(const Config &config, const QTemporaryDir &out)
{
    Program p;
    TFormMain &main = p.main();
    p.act([&] { config.set(p.c()); });
    p.windows->display->resize(config.displaySize);
    p.windows->eyes->resize(300, 160);
    p.act([&] { main.FullRefresh(); });
    const bool failed = !p.reports.isEmpty();

    QList<Output> outputs;
    auto picture = [&](const QString &name, const DisplayList &list, const Bitmap &bitmap,
                       const QString &title) {
        const QString path = out.filePath(name);
        savePicture(path, list, bitmap, title);
        outputs.append({name, path, {}});
    };
    for (const char *ext : {"png", "svg"}) {
        if (QLatin1String(ext) == QLatin1String("svg") && !config.svg) continue;
        picture(QStringLiteral("display.") + ext, main.displayList, main.displayBitmap,
                p.windows->display->windowTitle());
        picture(QStringLiteral("eyes.") + ext, main.eyesList, main.eyesBitmap,
                p.windows->eyes->windowTitle());
    }
    if (!failed) {
        const QString base = out.filePath(QStringLiteral("data"));
        main.exportPrompt = [&] { return exportToFiles(base); };
        p.act([&] {
            p.c().setTicked(Ctl::WriteFile, true);
            main.paintLines();
        });
        for (const char *ext : {".pla", ".epi"})
            outputs.append({QStringLiteral("data") + ext, base + ext, sha256(base + ext)});
    }
    // What the failure said is part of what the user sees.
    outputs.append({QStringLiteral("reports"), {}, hex(p.reports.join('\n').toUtf8())});
    return outputs;
}

bool isPng(const Output &o)
{
    return o.name.endsWith(QLatin1String(".png"));
}
bool isSvg(const Output &o)
{
    return o.name.endsWith(QLatin1String(".svg"));
}

QString failureFolder(const Config &config)
{
    const QString dir = QDir::current().filePath(QStringLiteral("golden-out/") + config.name);
    QDir().mkpath(dir);
    return dir;
}

// Records the references of one configuration: small pictures as files, the rest as hashes.
void record(const Config &config, const QList<Output> &outputs)
{
    const QString prefix = QString::fromLatin1(config.name) + '/';
    const QString folder = goldenDir() + '/' + config.name;
    QMap<QString, QString> golden = readGolden();
    for (auto it = golden.begin(); it != golden.end();)
        it = it.key().startsWith(prefix) ? golden.erase(it) : std::next(it);
    QDir(folder).removeRecursively();
    for (const Output &o : outputs) {
        if ((isPng(o) || isSvg(o)) && config.svg && QFileInfo(o.path).size() <= committedPictureLimit) {
            QDir().mkpath(folder);
            QVERIFY(QFile::copy(o.path, folder + '/' + o.name));
        } else if (isPng(o)) {
            golden.insert(prefix + o.name + QStringLiteral(".pixels"), pixelHash(decoded(o.path)));
        } else if (isSvg(o)) {
            golden.insert(prefix + o.name + QStringLiteral(".primitives"),
                          hex(svgPrimitives(o.path).join('\n').toUtf8()));
        } else {
            golden.insert(prefix + o.name, o.hash);
        }
    }
    QFile f(goldenPath());
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (auto it = golden.begin(); it != golden.end(); ++it)
        f.write((it.key() + ' ' + it.value() + '\n').toLatin1());
}

// Empty when the output is the recorded one; otherwise what moved, with the pictures that show it
// written to the failure folder.
QString check(const Config &config, const Output &o, const QMap<QString, QString> &golden, int *used)
{
    const QString prefix = QString::fromLatin1(config.name) + '/';
    const QString reference = goldenDir() + '/' + config.name + '/' + o.name;
    auto recorded = [&](const QString &key) -> std::optional<QString> {
        if (!golden.contains(prefix + key)) return std::nullopt;
        ++*used;
        return golden.value(prefix + key);
    };
    auto keepProduced = [&] { QFile::copy(o.path, failureFolder(config) + '/' + o.name); };
    QString moved;
    if (isPng(o)) {
        const QImage produced = decoded(o.path);
        if (QFileInfo::exists(reference)) {
            QImage difference;
            moved = comparePixels(produced, decoded(reference), &difference);
            if (!moved.isEmpty() && !difference.isNull())
                difference.save(failureFolder(config) + '/' + o.name.chopped(4) +
                                QStringLiteral("-difference.png"));
        } else if (const auto hash = recorded(o.name + QStringLiteral(".pixels"))) {
            if (pixelHash(produced) != *hash)
                moved = QStringLiteral("its pixels differ from the recorded hash");
        } else {
            return QStringLiteral("no reference picture or pixel hash");
        }
    } else if (isSvg(o)) {
        const QStringList produced = svgPrimitives(o.path);
        if (QFileInfo::exists(reference)) {
            moved = comparePrimitives(produced, svgPrimitives(reference));
        } else if (const auto hash = recorded(o.name + QStringLiteral(".primitives"))) {
            if (hex(produced.join('\n').toUtf8()) != *hash)
                moved = QStringLiteral("its primitives differ from the recorded hash");
        } else {
            return QStringLiteral("no reference picture or primitive hash");
        }
    } else if (const auto hash = recorded(o.name)) {
        if (o.hash != *hash) moved = QStringLiteral("its bytes differ from the recorded hash");
    } else {
        return QStringLiteral("no recorded hash");
    }
    if (!moved.isEmpty() && !o.path.isEmpty()) keepProduced();
    return moved;
}

} // namespace

class TestGolden : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void outputs_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < configs().size(); ++i) QTest::newRow(configs()[i].name) << i;
    }

    void outputs()
    {
        QFETCH(int, index);
        const Config &config = configs()[index];
        QTemporaryDir out;
        const QList<Output> outputs = render(config, out);
        if (qEnvironmentVariableIsSet("QUELM_GOLDEN_WRITE")) {
            record(config, outputs);
            return;
        }
        const QMap<QString, QString> golden = readGolden();
        QStringList moved;
        int used = 0;
        for (const Output &o : outputs) {
            const QString what = check(config, o, golden, &used);
            if (!what.isEmpty()) moved << o.name + QStringLiteral(": ") + what;
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n')));
        // Nothing recorded for this configuration goes unchecked.
        int recorded = 0;
        for (auto it = golden.begin(); it != golden.end(); ++it)
            if (it.key().startsWith(QString::fromLatin1(config.name) + '/')) ++recorded;
        QCOMPARE(used, recorded);
    }
};

QTEST_MAIN(TestGolden)
#include "test_golden.moc"
