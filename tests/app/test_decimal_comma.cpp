// The whole program on a German desktop: the process runs under a real de_DE locale (built for the
// test), as a session with LC_ALL set starts it. Texts with a point, from a settings file written
// under C or typed by the user, are read as they are meant; every text the form starts with is
// written with the locale's comma.
#include "desktop/bitmap_image.h"
#include "panel/eye_position_page.h"
#include "panel/reference_page.h"
#include "support/program.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdlib>

using namespace quelm::format;
using namespace quelm::desktop;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

QLineEdit *edit(Program &p, Ctl control)
{
    return qobject_cast<QLineEdit *>(p.main().widgetControls().widget(control));
}

double distance(const Vector3 &a, const Vector3 &b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace

class TestDecimalComma : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase()
    {
        QCOMPARE(*std::localeconv()->decimal_point, ',');
        QCOMPARE(QLocale().decimalPoint(), QString(","));
    }

    // Each text the control window shows before anything moves is written as the locale writes it.
    void startingTexts()
    {
        Program p;
        const QRegularExpression number(QStringLiteral(R"(^-?\d*[.,]\d+$)"));
        int numbers = 0;
        for (QWidget *w : p.main().findChildren<QWidget *>()) {
            QString text;
            if (auto *label = qobject_cast<QLabel *>(w)) text = label->text();
            if (auto *line = qobject_cast<QLineEdit *>(w)) text = line->text();
            if (!number.match(text).hasMatch()) continue;
            ++numbers;
            QVERIFY2(!text.contains('.'), qPrintable(w->objectName() + " starts with " + text));
        }
        QCOMPARE(numbers, 2);
        QCOMPARE(qText(p.c(), Ctl::DondersAmount), QString("0,00"));
        QCOMPARE(qText(p.c(), Ctl::CSDondersAmount), QString("0,00"));
    }

    // A half-extent from a file written under C gives the plane that width: its first row spans
    // twice the half-extent.
    void planeWidthOfEitherSeparator_data()
    {
        QTest::addColumn<QString>("width");
        QTest::newRow("point") << "08.794";
        QTest::newRow("comma") << "08,794";
    }
    void planeWidthOfEitherSeparator()
    {
        QFETCH(QString, width);
        Program p("[target_plane]\nplane_width=" + width.toLatin1() + "\n");
        QCOMPARE(p.reports, QStringList());
        const Grid<Vector3> &dots = p.state().planeDots;
        QCOMPARE(dots.columns(), 11);
        QCOMPARE(dots.rows(), 11);
        QVERIFY(std::abs(distance(dots.at(0, 0), dots.at(10, 0)) - 2 * 8.794) < 1e-9);
        QCOMPARE(qText(p.c(), Ctl::targetPlaneWidth), width);
    }

    // The plane locked to the fixation point of a vergence of 10 degrees, 40.005 cm ahead, at the
    // distance factor of the file: half the way, 20.003 cm, shown with the locale's comma.
    void distanceFactorOfEitherSeparator_data()
    {
        QTest::addColumn<QString>("factor");
        QTest::newRow("point") << "0.5";
        QTest::newRow("comma") << "0,5";
    }
    void distanceFactorOfEitherSeparator()
    {
        QFETCH(QString, factor);
        Program p("[eye_position]\nHG=20\n[target_plane]\nfixtion_lock=1\ndFactor=" + factor.toLatin1() +
                  "\n");
        QCOMPARE(p.reports, QStringList());
        QCOMPARE(qText(p.c(), Ctl::PlaneX), QString("20,00"));
        QCOMPARE(qText(p.c(), Ctl::PlaneY), QString("0,00"));
        QCOMPARE(qText(p.c(), Ctl::PlaneZ), QString("0,00"));
    }

    // A magnification typed with a point, key by key, is read at every key and draws as the same
    // number with a comma does.
    void magnificationTypedWithAPoint()
    {
        Program p;
        p.act([&] { p.c().setTicked(Ctl::ActivateMag, true); });
        QLineEdit *e = edit(p, Ctl::MagLEX);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e, "1.05");
        QCOMPARE(e->text(), QString("1.05"));
        QCOMPARE(p.reports, QStringList());
        const Bitmap typed = p.main().displayBitmap;

        p.act([&] { setStoreText(p.c(), Ctl::MagLEX, "1"); });
        QVERIFY(p.main().displayBitmap != typed);
        p.act([&] { setStoreText(p.c(), Ctl::MagLEX, "1,05"); });
        QCOMPARE(p.main().displayBitmap, typed);
        QCOMPARE(p.reports, QStringList());
    }
};

// The locale is built and chosen before QApplication sets the C library's from the environment.
int main(int argc, char **argv)
{
    QTemporaryDir locales;
    const QByteArray folder = QFile::encodeName(locales.filePath("de_DE.UTF-8"));
    // localedef may warn about the sources and still write a usable locale.
    const QByteArray build = "localedef -i de_DE -f UTF-8 '" + folder + "' >/dev/null 2>&1";
    [[maybe_unused]] const int status = std::system(build.constData());
    if (!QFileInfo(QString::fromLocal8Bit(folder)).isDir()) {
        std::fprintf(stderr, "localedef (Debian package locales) could not build the locale de_DE\n");
        return 1;
    }
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication app(argc, argv);
    TestDecimalComma test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_decimal_comma.moc"
