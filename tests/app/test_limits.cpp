// The limits that keep the program alive whatever a settings file or a pasted text asks for: a
// plane too large to build is refused with a message, a huge window from the file is kept on the
// screen, extreme numbers in any text end in a message or a picture, never in an overflow, and a
// plane a world away is drawn without wrapping pixel coordinates round.
#include "desktop/bitmap_image.h"
#include "support/program.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::desktop;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// Every message a refused repaint may give, with the place of the text it could not use.
const QRegularExpression conversionMessage(
    R"(^(('.*' is not a valid (number|integer)|Division by zero: .*)\nin ".+" \(.+\) on the page ".+"|)"
    R"(A target plane of .* dots is too large .*)$)",
    QRegularExpression::DotMatchesEverythingOption);

QLineEdit *edit(Program &p, Ctl control)
{
    return qobject_cast<QLineEdit *>(p.main().widgetControls().widget(control));
}

// What a user does with the mouse and the keyboard: everything selected, the clipboard pasted.
void paste(Program &p, Ctl control, const QString &text)
{
    QLineEdit *e = edit(p, control);
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}

bool marksClear(Program &p)
{
    const ProgramState &s = p.state();
    return !s.paintingLines && !s.paintingEyes && !s.copyingToReference;
}

// Every edit whose text a repaint reads, and the boxes that make it read them all.
const Ctl readEdits[] = {Ctl::targetPlaneWidth,
                         Ctl::targetPlaneHeight,
                         Ctl::targetPlaneNumX,
                         Ctl::targetPlaneNumY,
                         Ctl::dFactor,
                         Ctl::CyclSlantH,
                         Ctl::CyclSlantV,
                         Ctl::PlaneDH,
                         Ctl::PlaneDV,
                         Ctl::dEpipolar,
                         Ctl::SquareDist,
                         Ctl::MagLEX,
                         Ctl::MagLEY,
                         Ctl::MagREX,
                         Ctl::MagREY};

} // namespace

class TestLimits : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // A file asking for ten billion dots: the program starts, says how many were asked for and
    // what the limit is, and draws normally once the counts are sane again.
    void hugePlaneFromTheSettingsFile()
    {
        Program p("[target_plane]\nplane_num_x=100000\nplane_num_y=100000\n");
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains("100000 × 100000") && p.reports.first().contains("10000000000") &&
                     p.reports.first().contains("4000000"),
                 qPrintable(p.reports.first()));
        QVERIFY(marksClear(p));
        QVERIFY(p.state().planeDots.columns() * static_cast<qint64>(p.state().planeDots.rows()) <= 4000000);

        const unsigned long repaints = p.state().displayRepaints;
        // A count below 2 means no dots, whatever the other count says.
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "1"); });
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumY, "7"); });
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "12"); });
        QCOMPARE(p.reports.size(), 1);
        QCOMPARE(p.state().planeDots.columns(), 12);
        QCOMPARE(p.state().planeDots.rows(), 7);
        QVERIFY(p.state().displayRepaints > repaints);
        QVERIFY(marksClear(p));
    }

    void pastedCountsOverTheLimit_data()
    {
        QTest::addColumn<QString>("numX");
        QTest::addColumn<QString>("numY");
        QTest::addColumn<QString>("message");
        QTest::newRow("one row over")
            << "2000"
            << "2001"
            << "A target plane of 2000 × 2001 = 4002000 dots is too large (the limit is 4000000 dots)";
        QTest::newRow("product beyond 32 bits")
            << "65536"
            << "65536"
            << "A target plane of 65536 × 65536 = 4294967296 dots is too large (the limit is 4000000 dots)";
        QTest::newRow("count beyond 32 bits") << "2"
                                              << "99999999999"
                                              << "'99999999999' is not a valid integer\nin \"# Dots Ver\" "
                                                 "(Target Plane Composition) on the page \"Target Plane\"";
    }
    void pastedCountsOverTheLimit()
    {
        QFETCH(QString, numX);
        QFETCH(QString, numY);
        QFETCH(QString, message);
        Program p;
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "2"); });
        paste(p, Ctl::targetPlaneNumY, numY);
        paste(p, Ctl::targetPlaneNumX, numX);
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumX), numX);
        QCOMPARE(p.reports.last(), message);
        QVERIFY(marksClear(p));
        // The next sane value draws again.
        const qsizetype reports = p.reports.size();
        paste(p, Ctl::targetPlaneNumY, "3");
        QCOMPARE(p.reports.size(), reports);
        QCOMPARE(p.state().planeDots.rows(), 3);
    }

    // Qt would make a window of up to 16777215 pixels a side, and its bitmap with it: gigabytes
    // that Linux may promise and then kill the program for touching. A control window placed off
    // every screen could not be found, and near the end of the coordinate range the windows
    // placed beside it would overflow it.
    void windowsFromTheSettingsFileStayOnTheDesktop_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::newRow("wide") << QByteArray("display_width=100000\n");
        QTest::newRow("tall") << QByteArray("display_height=16777215\n");
        QTest::newRow("both at the 32-bit end")
            << QByteArray("display_width=2147483647\ndisplay_height=2147483647\n");
        QTest::newRow("negative size") << QByteArray("display_width=-2147483648\ndisplay_height=-1\n");
        QTest::newRow("far right and down") << QByteArray("main_left=2147483000\nmain_top=2147483647\n");
        QTest::newRow("far left and up") << QByteArray("main_left=-2147483648\nmain_top=-100000\n");
    }
    void windowsFromTheSettingsFileStayOnTheDesktop()
    {
        QFETCH(QByteArray, layout);
        Program p("[screen layout]\n" + layout);
        QWidget *display = p.windows->display.get();
        const QRect desktop = display->screen()->virtualGeometry();
        const QSize outer = display->frameGeometry().size();
        const QString where = QString("display %1x%2, control window at %3,%4 on a desktop %5x%6 at %7,%8")
                                  .arg(outer.width())
                                  .arg(outer.height())
                                  .arg(p.main().x())
                                  .arg(p.main().y())
                                  .arg(desktop.width())
                                  .arg(desktop.height())
                                  .arg(desktop.x())
                                  .arg(desktop.y());
        // No smaller than its minimum size, no larger than the desktop unless the minimum is.
        QVERIFY2(display->width() >= 400 && display->height() >= 250, qPrintable(where));
        QVERIFY2(outer.width() <= std::max(desktop.width(), 400) &&
                     outer.height() <= std::max(desktop.height(), 250),
                 qPrintable(where));
        QVERIFY2(desktop.contains(p.main().pos()), qPrintable(where));
        QCOMPARE(qSize(p.main().displayBitmap.size()), display->size());
        QCOMPARE(p.reports, QStringList());
    }

    // Whatever a number's size, a repaint either draws or stops with a conversion message; a
    // sanitized build also sees that nothing overflows on the way.
    void extremeNumbersInEveryText_data()
    {
        QTest::addColumn<QString>("text");
        for (const char *t : {"1e308", "-1e308", "4.9e-324", "-4.9e-324", "1e-300", "2147483647",
                              "-2147483648", "2147483648", "99999999999999999999", "1e309", "0", "-0"})
            QTest::newRow(t) << QString::fromLatin1(t);
        QTest::newRow("400 digits") << "1" + QString(400, '0');
    }
    void extremeNumbersInEveryText()
    {
        QFETCH(QString, text);
        for (bool aligned : {false, true}) {
            Program p;
            // Every text is read: the magnification, all three alignments, both kinds of traces,
            // the squares.
            p.act([&] { p.c().setTicked(Ctl::ActivateMag, true); });
            p.act([&] { p.c().setTicked(Ctl::ShowPlaneDisp, true); });
            p.act([&] { p.c().setTicked(Ctl::DrSquares, true); });
            p.act([&] { p.c().setPosition(Ctl::HGScroll, 20); });
            if (aligned) {
                p.act([&] { p.c().setTicked(Ctl::FixationLock, true); });
                p.act([&] { p.c().setTicked(Ctl::SlantAdjust, true); });
                p.act([&] { p.c().setTicked(Ctl::WidthAdjust, true); });
            }
            QCOMPARE(p.reports, QStringList());
            for (Ctl control : readEdits) {
                const QString earlier = qText(p.c(), control);
                const qsizetype reports = p.reports.size();
                p.act([&] { setStoreText(p.c(), control, text); });
                p.act([&] { p.main().FullRefresh(); });
                QVERIFY(marksClear(p));
                for (const QString &m : p.reports.mid(reports))
                    QVERIFY2(conversionMessage.match(m).hasMatch(), qPrintable(m));
                p.act([&] { setStoreText(p.c(), control, earlier); });
                p.act([&] { p.main().FullRefresh(); });
            }
            // Put back, everything draws again without a message.
            const qsizetype reports = p.reports.size();
            p.act([&] { p.main().FullRefresh(); });
            QCOMPARE(p.reports.mid(reports), QStringList());
        }
    }

    // Straight ahead with parallel lines of sight the fixation point is 3.5 million centimetres
    // away; scaled by a huge distance factor it is 3.5e306. Either way the plane, too small to
    // see at that distance, lands at the centre of the display, and the eye view, where it lies
    // far off the bitmap, is drawn without it.
    void distantPlaneIsDrawn_data()
    {
        QTest::addColumn<QString>("dFactor");
        QTest::addColumn<double>("distance");
        QTest::newRow("parallel lines of sight") << "1" << 3.5e6;
        QTest::newRow("a world away") << "1e300" << 3.5e306;
    }
    void distantPlaneIsDrawn()
    {
        QFETCH(QString, dFactor);
        QFETCH(double, distance);
        Program p;
        // Only the plane's dots are white.
        p.act([&] { p.c().setTicked(Ctl::DrDots, false); });
        p.act([&] { p.c().setTicked(Ctl::DrDisp, false); });
        p.act([&] { p.c().setTicked(Ctl::ShowPlaneDisp, true); });
        p.act([&] { p.c().setTicked(Ctl::FixationLock, true); });
        p.act([&] { setStoreText(p.c(), Ctl::dFactor, dFactor); });
        const unsigned long eyes = p.state().eyesRepaints;
        p.act([&] { p.main().FullRefresh(); });
        QCOMPARE(p.reports, QStringList());
        QVERIFY(marksClear(p));
        const QString planeX = qText(p.c(), Ctl::PlaneX);
        QVERIFY2(planeX.endsWith(".00") && std::abs(planeX.toDouble() / distance - 1) < 1e-9,
                 qPrintable(planeX));
        const Bitmap &bitmap = p.main().displayBitmap;
        const QPoint centre(bitmap.width() / 2, bitmap.height() / 2);
        int white = 0;
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x)
                if (bitmap.pixel(x, y) == qRgb(255, 255, 255)) {
                    ++white;
                    QVERIFY2((QPoint(x, y) - centre).manhattanLength() <= 6,
                             qPrintable(QString("white at %1,%2").arg(x).arg(y)));
                }
        QVERIFY(white > 0);
        QVERIFY(p.state().eyesRepaints > eyes);
        QCOMPARE(qSize(p.main().eyesBitmap.size()), p.windows->eyes->size());
    }
};

QTEST_MAIN(TestLimits)
#include "test_limits.moc"
