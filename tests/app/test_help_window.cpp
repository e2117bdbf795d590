// "Quelm Help": F1 in any of the three windows opens the one help window; its table of the fields'
// units and scroll bars' steps comes from the table of controls, and its legend's swatches are
// drawn in the pictures' colours.
#include "app/help_window.h"
#include "panel/eye_position_page.h"
#include "render/palette.h"
#include "support/program.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// Only visible windows with exactly this title count, so a help window that has been hidden drops
// out of the list. A size of 1 therefore says both that the window is open and that no second one
// stands beside it.
QList<QWidget *> helpWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Quelm Help") out << w;
    return out;
}

// Page and field must both match, and the field text includes its group in brackets, as in "X
// (Target Plane Position)". The row is handed back as a copy, and nullopt means the table has no
// such row, which everyFieldOnce() uses to check for absence.
std::optional<ControlHelp> rowOf(const QString &page, const QString &field)
{
    for (const ControlHelp &row : controlHelp())
        if (row.page == page && row.field == field) return row;
    return std::nullopt;
}

// The words must begin the entry's text. With a search anywhere in the text, "the left eye" could
// also match the entry for a plane's dot "as the left eye". The first match wins, so a prefix has
// to be long enough to tell "the target plane's disparity traces" from "the target plane's dots in
// the eye view".
const LegendEntry *entryAbout(const QString &words)
{
    for (const LegendEntry &entry : legend())
        if (QString::fromUtf8(entry.what).startsWith(words)) return &entry;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from the one of the same name ending
// in _data. The table and legend tests call controlHelp() and legend() directly; only the F1 test
// builds a whole Program.
class TestHelpWindow : public QObject {
    Q_OBJECT
  private slots:
    // A scroll bar moves one of its own unit a step: half degrees for the postures, quarter
    // centimetres for the plane's position, whole degrees for its angles, sixtieths for the scale,
    // hundredths for Donders' law; a page is 8 steps, 1 for the scale and Donders' law.
    void unitsAndSteps_data()
    {
        // Column names and types must agree with the QFETCH lines of unitsAndSteps(). Unit, step
        // and page step are compared as literal text, so a change of wording in the help fails
        // here just as a wrong number does.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("pageStep");
        QTest::newRow("horizontal version") << "Eye Position"
                                            << "Version (Horizontal Eye Position)"
                                            << "degrees"
                                            << "1/2 (half degrees)"
                                            << "4";
        QTest::newRow("the reference's torsional vergence") << "Reference"
                                                            << "Vergence (Torsional Eye Position)"
                                                            << "degrees"
                                                            << "1/2 (half degrees)"
                                                            << "4";
        // The page step is given in the field's unit: 8 steps of 1/4 cm make 2 cm, as 8 half
        // degrees make 4 degrees above.
        QTest::newRow("the plane's X") << "Target Plane"
                                       << "X (Target Plane Position)"
                                       << "cm"
                                       << "1/4 (quarter centimetres)"
                                       << "2";
        QTest::newRow("the plane's horizontal angle") << "Target Plane"
                                                      << "Horizontal (Target Plane Orientation)"
                                                      << "degrees"
                                                      << "1 (degrees)"
                                                      << "8";
        // One step is also the page here, so both texts carry the same fraction.
        QTest::newRow("the scale") << "Options"
                                   << "Scale (Display)"
                                   << "factor"
                                   << "1/60 (sixtieths)"
                                   << "1/60";
        // With no field to name, the row is found by a description of the bar, and its unit is
        // empty.
        QTest::newRow("Donders' law, a bar without a field")
            << "Eye Position"
            << "where Donders' law stands, from Listing's law (0) to L2 (100)"
            << ""
            << "1/100 (hundredths)"
            << "1/100";
        // Without a scroll bar, step and page step must both be empty, while the unit is still
        // given.
        QTest::newRow("the plane's width, no bar") << "Target Plane"
                                                   << "Width (Target Plane Composition)"
                                                   << "cm"
                                                   << ""
                                                   << "";
        QTest::newRow("the dots' columns") << "Target Plane"
                                           << "# Dots Hor (Target Plane Composition)"
                                           << "count"
                                           << ""
                                           << "";
        QTest::newRow("a magnification") << "Eye Position"
                                         << "Left Eye X (Magnification)"
                                         << "factor"
                                         << ""
                                         << "";
        QTest::newRow("the epipolar lines' angle") << "Options"
                                                   << "Vertical angle between lines (Epipolar Options)"
                                                   << "degrees"
                                                   << ""
                                                   << "";
    }
    void unitsAndSteps()
    {
        QFETCH(QString, page);
        QFETCH(QString, field);
        QFETCH(QString, unit);
        QFETCH(QString, step);
        QFETCH(QString, pageStep);
        const std::optional<ControlHelp> row = rowOf(page, field);
        // QVERIFY leaves the test on failure, so the row is dereferenced below only when it
        // exists.
        QVERIFY(row);
        QCOMPARE(row->unit, unit);
        QCOMPARE(row->step, step);
        QCOMPARE(row->pageStep, pageStep);
    }

    // Every edit the user types into or a bar writes is there once; check boxes and radio buttons are not.
    void everyFieldOnce()
    {
        // Page and field are joined into one key, because the same caption may stand on two pages.
        // removeDuplicates() returns how many strings it removed, so 0 means every key was
        // different.
        QStringList seen;
        for (const ControlHelp &row : controlHelp()) seen << row.page + " / " + row.field;
        QCOMPARE(seen.removeDuplicates(), 0);
        QVERIFY(!rowOf("Options", "Fick (Display)"));
        QVERIFY(!rowOf("Reference", "Use It"));
        // This caption reads like a check box's, yet it must have a row, unlike the two controls
        // just above.
        QVERIFY(rowOf("Options", "Show coordinate squares (Display)"));
        QVERIFY(rowOf("Reference",
                      "where the reference's Donders' law stands, from Listing's law (0) to L2 (100)"));
    }

    // The swatches: a line of the colour on the window's background, or a square outlined and filled.
    void legendInThePicturesColours_data()
    {
        // The text in "about" is the prefix passed to entryAbout(), so it need not be the whole
        // legend text.
        QTest::addColumn<QString>("about");
        QTest::addColumn<QRgb>("background");
        QTest::addColumn<QRgb>("pen");
        QTest::addColumn<QRgb>("fill"); // 0: a line
        // QRgb(0) can stand for "no fill" because an opaque black is 0xff000000, not 0. A row with
        // a black fill is thus still told apart from a line.
        QTest::newRow("left eye, green") << "the left eye" << palette::black << qRgb(0, 128, 0) << QRgb(0);
        QTest::newRow("right eye, red") << "the right eye" << palette::black << qRgb(255, 0, 0) << QRgb(0);
        QTest::newRow("a plane's dot, left eye")
            << "a dot of the target plane (or an epipolar dot) as the left eye" << palette::black
            << qRgb(0, 128, 0) << palette::white;
        QTest::newRow("epipolar traces")
            << "the epipolar dots' disparity traces" << palette::black << palette::silver << QRgb(0);
        QTest::newRow("the plane's traces")
            << "the target plane's disparity traces" << palette::black << palette::yellow << QRgb(0);
        // The fill equals the background here, so the expected set shrinks to two colours, black
        // and gray.
        QTest::newRow("coordinate squares")
            << "the coordinate squares" << palette::black << palette::gray << palette::black;
        // Pen and fill are both black on white, which again leaves two expected colours.
        QTest::newRow("the plane's dots in the eye view")
            << "the target plane's dots in the eye view" << palette::white << palette::black
            << palette::black;
    }
    void legendInThePicturesColours()
    {
        QFETCH(QString, about);
        QFETCH(QRgb, background);
        QFETCH(QRgb, pen);
        QFETCH(QRgb, fill);
        const LegendEntry *entry = entryAbout(about);
        QVERIFY(entry);
        // In this format every pixel reads back as opaque, 0xffRRGGBB, so it can be compared
        // directly with values made by qRgb().
        const QImage swatch = legendSwatch(*entry).convertToFormat(QImage::Format_RGB32);
        // The drawing has to leave the top left corner free, since that pixel is taken as the
        // background.
        QCOMPARE(swatch.pixel(0, 0), background);
        QSet<QRgb> colours;
        for (int y = 0; y < swatch.height(); ++y)
            for (int x = 0; x < swatch.width(); ++x) colours << swatch.pixel(x, y);
        // The drawing's own colours and nothing else: no smoothing.
        QSet<QRgb> expected{background, pen};
        if (fill) expected << fill;
        // Comparing sets works both ways: an extra shade from smoothing fails, and so does a pen
        // or fill that was never drawn.
        QCOMPARE(colours, expected);
    }

    // F1 opens "Quelm Help" in each window, whatever has the focus there; a second F1 raises the
    // same window. It shows the swatches, the keys, Fick and HH and the settings file in use.
    void f1InEveryWindow()
    {
        Program p;
        // The lookup gives a plain widget; the cast yields null if the control is not a line edit,
        // which the next line catches.
        QLineEdit *version = qobject_cast<QLineEdit *>(p.main().widgetControls().widget(Ctl::HorVer));
        QVERIFY(version);
        QWidget *windows[] = {&p.main(), p.windows->display.get(), p.windows->eyes.get()};
        for (QWidget *w : windows) {
            w->show();
            w->activateWindow();
            // Activation arrives through the event loop. Without the wait, the focus widget asked
            // for below could still belong to the window of the previous turn.
            QVERIFY(QTest::qWaitForWindowActive(w));
            // The edit can take the focus only while its page is the current one, so the page is
            // chosen first. Only the control window is tried with the focus in an edit.
            if (w == &p.main()) {
                p.main().pages->setCurrentWidget(p.main().eyePosition);
                version->setFocus();
                QTRY_VERIFY(version->hasFocus());
            }
            // The key goes to whatever has the focus, as a real one would, and to the window
            // itself when nothing has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F1);
            QCOMPARE(helpWindows().size(), 1);
            QTRY_COMPARE(QApplication::activeWindow(), helpWindows().first());
            // Hiding makes the next turn start with no help window visible, so its F1 has to show
            // the window again.
            helpWindows().first()->hide();
        }
        // Two calls with no hiding in between must still leave a single visible window.
        p.main().showHelp();
        p.main().showHelp();
        QCOMPARE(helpWindows().size(), 1);
        const QTextBrowser *text = p.main().helpWindow()->text;
        const QString shown = text->toPlainText();
        for (const QString &words :
             {QString("The Geometry is Out There"), QString("Eye Spy"), QString("\".pla\""), QString("Fick"),
              QString("HH"), QString("Shift+F10"), QString("Ctrl+Shift+Z"), p.main().settingsPath})
            QVERIFY2(shown.contains(words), qPrintable(words));
        // The pictures are looked up in the document by name, "swatch:0", "swatch:1" and so on,
        // one for each legend entry. An unregistered name gives an invalid variant, hence a null
        // image.
        for (std::size_t i = 0; i < legend().size(); ++i)
            QVERIFY(!text->document()
                         ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("swatch:%1").arg(i)))
                         .value<QImage>()
                         .isNull());
        QVERIFY(p.reports.isEmpty());
    }
};

// The generated main() creates the application object the widgets need. The .moc file is included
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestHelpWindow)
#include "test_help_window.moc"
