// The pictures (PNG and SVG of both windows) and the export files of named configurations, compared
// by their SHA-256 with the ones recorded in golden/hashes.txt. Changes to how the program is built
// inside must leave every byte of what it writes as it was; a change that means to alter the output
// records the new hashes with QUELM_GOLDEN_WRITE=1 and says why in its commit.
#include "support/program.h"

#include "render/picture_file.h"
#include "tools/bench/configurations.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QtTest>
#include <functional>

namespace {

struct Config {
    const char *name;
    QSize displaySize;
    bool svg; // a million dots as vectors would be hundreds of megabytes, and prove nothing more
    std::function<void(Controls &)> set;
};

void magnified(Controls &c, const char *rightX)
{
    c.setTicked(Ctl::ActivateMag, true);
    c.setText(Ctl::MagLEX, QStringLiteral("1.1"));
    c.setText(Ctl::MagLEY, QStringLiteral("1.05"));
    c.setText(Ctl::MagREX, QString::fromLatin1(rightX));
    c.setText(Ctl::MagREY, QStringLiteral("0.95"));
}

const QList<Config> &configs()
{
    static const QList<Config> list{
        {"default", {600, 600}, true, [](Controls &) {}},
        {"dense", {1920, 1080}, true, bench::setDense},
        // Fick coordinates, the coordinate squares, an oblique posture under Listing's law.
        {"fick-squares",
         {700, 500},
         true,
         [](Controls &c) {
             c.setTicked(Ctl::UseFick, true);
             c.setTicked(Ctl::DrSquares, true);
             c.setText(Ctl::SquareDist, QStringLiteral("10"));
             c.setPosition(Ctl::HVScroll, 40);
             c.setPosition(Ctl::VVScroll, -30);
             c.setPosition(Ctl::HGScroll, 12);
             c.setTicked(Ctl::DrDots, true);
             c.setTicked(Ctl::ShowPlaneDisp, true);
         }},
        // L2 at 30 degrees of vergence and 20 of elevation, epipolar dots and traces.
        {"l2-converged",
         {800, 600},
         true,
         [](Controls &c) {
             c.setPosition(Ctl::PickDonders, 100);
             c.setPosition(Ctl::HGScroll, 60);
             c.setPosition(Ctl::VVScroll, -40);
             c.setTicked(Ctl::DrDots, true);
             c.setTicked(Ctl::DrDisp, true);
             c.setText(Ctl::dEpipolar, QStringLiteral("3"));
         }},
        // Free torsion, and a reference posture in use that differs from the current one.
        {"reference-free-torsion",
         {640, 480},
         true,
         [](Controls &c) {
             c.setTicked(Ctl::Custom, true);
             c.setPosition(Ctl::TVScroll, 10);
             c.setPosition(Ctl::TGScroll, -6);
             c.setPosition(Ctl::HVScroll, 20);
             c.setPosition(Ctl::CSHVScroll, -16);
             c.setPosition(Ctl::CSVVScroll, 14);
             c.setPosition(Ctl::CSHGScroll, 8);
             c.setTicked(Ctl::UseCS, true);
             c.setTicked(Ctl::UseFick, true);
             c.setTicked(Ctl::DrSquares, true);
         }},
        // Every alignment of the plane: locked at fixation, slant and width adjusted, cyclo-slant,
        // the alignment lines, a turned plane.
        {"aligned-plane",
         {900, 700},
         true,
         [](Controls &c) {
             c.setPosition(Ctl::HVScroll, 24);
             c.setPosition(Ctl::VVScroll, 16);
             c.setPosition(Ctl::HGScroll, 20);
             c.setPosition(Ctl::PlaneATScroll, 7);
             c.setText(Ctl::targetPlaneNumX, QStringLiteral("15"));
             c.setText(Ctl::targetPlaneNumY, QStringLiteral("9"));
             c.setTicked(Ctl::FixationLock, true);
             c.setTicked(Ctl::SlantAdjust, true);
             c.setTicked(Ctl::WidthAdjust, true);
             c.setText(Ctl::CyclSlantH, QStringLiteral("4"));
             c.setText(Ctl::CyclSlantV, QStringLiteral("-3"));
             c.setText(Ctl::dFactor, QStringLiteral("1.5"));
             c.setTicked(Ctl::ShowPlaneDisp, true);
             c.setTicked(Ctl::DrAlignX, true);
             c.setTicked(Ctl::DrAlignY, true);
         }},
        {"turned-plane-magnified",
         {600, 600},
         true,
         [](Controls &c) {
             c.setPosition(Ctl::PlaneAHScroll, 25);
             c.setPosition(Ctl::PlaneAVScroll, -15);
             c.setPosition(Ctl::PlaneYScroll, 8);
             c.setPosition(Ctl::PlaneZScroll, -6);
             c.setTicked(Ctl::ShowPlaneDisp, true);
             c.setTicked(Ctl::UseFick, true);
             magnified(c, "1.2");
         }},
        // A repaint that stops at the right eye's magnification, between the plane's two eyes:
        // the partial picture and what it left written.
        {"partial-bad-magrex",
         {600, 600},
         true,
         [](Controls &c) {
             c.setTicked(Ctl::ShowPlaneDisp, true);
             magnified(c, "x");
         }},
        {"plane-1M", {1920, 1080}, false, [](Controls &c) { bench::setBigPlane(c, 1000, false); }},
        {"plane-1M-traces", {1920, 1080}, false, [](Controls &c) { bench::setBigPlane(c, 1000, true); }},
        {"plane-1M-sloped", {1920, 1080}, false, bench::setSlopedPlane},
    };
    return list;
}

QString goldenPath()
{
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/golden/hashes.txt");
}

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

QString sha256(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

// Every output of one configuration, by name, as hashes.
QMap<QString, QString> render(const Config &config)
{
    Program p;
    TFormMain &main = p.main();
    QTemporaryDir out;
    p.act([&] { config.set(p.c()); });
    p.windows->display->resize(config.displaySize);
    p.windows->eyes->resize(300, 160);
    p.act([&] { main.FullRefresh(); });
    const bool failed = !p.reports.isEmpty();

    QMap<QString, QString> hashes;
    auto picture = [&](const QString &name, const DisplayList &list, const QImage &bitmap,
                       const QString &title) {
        const QString path = out.filePath(name);
        savePicture(path, list, bitmap, title);
        hashes.insert(name, sha256(path));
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
        main.exportPrompt = [&]() -> std::optional<QString> { return base; };
        p.act([&] {
            p.c().setTicked(Ctl::WriteFile, true);
            main.paintLines();
        });
        hashes.insert(QStringLiteral("data.pla"), sha256(base + QStringLiteral(".pla")));
        hashes.insert(QStringLiteral("data.epi"), sha256(base + QStringLiteral(".epi")));
    }
    // What the failure said is part of what the user sees.
    hashes.insert(
        QStringLiteral("reports"),
        QString::fromLatin1(
            QCryptographicHash::hash(p.reports.join('\n').toUtf8(), QCryptographicHash::Sha256).toHex()));
    return hashes;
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
        const QMap<QString, QString> hashes = render(config);
        const QString prefix = QString::fromLatin1(config.name) + '/';
        if (qEnvironmentVariableIsSet("QUELM_GOLDEN_WRITE")) {
            QMap<QString, QString> golden = readGolden();
            for (auto it = hashes.begin(); it != hashes.end(); ++it)
                golden.insert(prefix + it.key(), it.value());
            QFile f(goldenPath());
            QVERIFY(f.open(QIODevice::WriteOnly));
            for (auto it = golden.begin(); it != golden.end(); ++it)
                f.write((it.key() + ' ' + it.value() + '\n').toLatin1());
            return;
        }
        const QMap<QString, QString> golden = readGolden();
        for (auto it = hashes.begin(); it != hashes.end(); ++it) {
            QVERIFY2(golden.contains(prefix + it.key()),
                     qPrintable(prefix + it.key() + " has no recorded hash"));
            QCOMPARE(it.value(), golden.value(prefix + it.key()));
        }
        int recorded = 0;
        for (auto it = golden.begin(); it != golden.end(); ++it)
            if (it.key().startsWith(prefix)) ++recorded;
        QCOMPARE(recorded, hashes.size());
    }
};

QTEST_MAIN(TestGolden)
#include "test_golden.moc"
