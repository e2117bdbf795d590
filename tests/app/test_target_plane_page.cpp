/*
 * Drives the target plane page through its scroll bars, edits, tick boxes and labels, and checks
 * the texts, enabled states, repaints and error reports that follow. Apart from the check of the
 * defaults, which builds a bare form, each test body creates its own Program, so no setting
 * carries over from one row to the next. Changes made from code go through act(); clicks and keys
 * are sent to the widgets directly. The effects are then read from the page, from the repaint
 * counters in state() and from the error texts in reports. Counters are compared with a copy taken
 * after the preparation, so that only the change under test is counted.
 */
#include "panel/target_plane_page.h"

#include "format/number_format.h"
#include "panel/options_page.h"
#include "panel/set_value.h"
#include "panel/widgets.h"
#include "support/page_fit.h"
#include "support/program.h"
#include "support/tool_tip.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QToolTip>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// A copy of the two repaint counters at one moment, lines for the display picture and eyes for the
// eyes picture. Tests compare it with the running counters in the program's state.
struct Repaints {
    unsigned long lines, eyes;
};
Repaints repaints(Program &p)
{
    return {p.state().displayRepaints, p.state().eyesRepaints};
}

// Finds a widget by its Ctl value, which lets a data table name controls as plain ints. The result
// is a bare QWidget, so callers cast it to the class they expect.
QWidget *widget(Program &p, Ctl control)
{
    return p.main().widgetControls().widget(control);
}

// Replaces the whole text by way of the clipboard, as a user would. Selecting all first matters:
// "10" becomes "abc" and not "10abc". Key filters see only the shortcuts, not the pasted
// characters.
void paste(QLineEdit *e, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}

// Compared in full, so the two blanks after "If" count as well.
const QString groupTip =
    "Set automatic alignment and position change for the target plane here. If  the eyes "
    "have vertical vergence, the average vertical position (version value) is used for these "
    "computations.";

} // namespace

class TestTargetPlanePage : public QObject {
    Q_OBJECT
  private slots:
    // The expected texts have a decimal point. With the C locale as default, code that formats
    // through QLocale gives the same on a machine set to a decimal comma.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void formDefaults()
    {
        TFormMain main;
        TargetPlanePage &page = *main.targetPlane;
        QCOMPARE(page.PlaneX->text(), QString("11"));
        // The bar counts quarter centimetres: 44 / 4 = 11 cm, and the maximum of 800 stands for
        // 200 cm. The initial text is "11"; the form with a decimal, "11.0", comes once the bar
        // has moved.
        QCOMPARE(page.PlaneXScroll->value(), 44);
        QCOMPARE(page.PlaneXScroll->minimum(), 0);
        QCOMPARE(page.PlaneXScroll->maximum(), 800);
        QCOMPARE(page.PlaneYScroll->minimum(), -800);
        QCOMPARE(page.PlaneATScroll->maximum(), 90);
        QCOMPARE(page.PlaneAHScroll->pageStep(), 8);
        QCOMPARE(page.targetPlaneNumX->text(), QString("10"));
        QCOMPARE(page.targetPlaneWidth->text(), QString("5"));
        // The position edit only displays what its scroll bar says, while the size is typed in.
        QVERIFY(page.PlaneX->isReadOnly() && !page.targetPlaneWidth->isReadOnly());
        // These belong to the tick boxes for fixation lock, slant and width, which start unticked;
        // ticking one enables its edits, as the tests further down show.
        for (QLineEdit *e : {page.dFactor, page.CyclSlantH, page.CyclSlantV, page.PlaneDH, page.PlaneDV})
            QVERIFY(!e->isEnabled());
        QCOMPARE(page.dFactor->text(), QString("1"));
        QCOMPARE(page.PlaneDV->text(), QString("25"));
        // isHidden() is asked because the form is not shown here: isVisible() would be false for
        // every widget on it.
        QVERIFY(page.MakeCircles->isHidden() && !page.MakeCircles->isChecked());
    }

    // Quarter centimetres and whole degrees, rounded to one decimal with an exact half away from zero.
    void scrollTexts_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("edit");
        QTest::addColumn<QString>("text");
        // 45 / 4 = 11.25, an exact half at one decimal, goes up to 11.3; rounding to even would
        // give 11.2.
        QTest::newRow("X 45") << int(Ctl::PlaneXScroll) << 45 << int(Ctl::PlaneX) << "11.3";
        QTest::newRow("X 47") << int(Ctl::PlaneXScroll) << 47 << int(Ctl::PlaneX) << "11.8";
        QTest::newRow("X 800") << int(Ctl::PlaneXScroll) << 800 << int(Ctl::PlaneX) << "200.0";
        // -1 / 4 = -0.25 goes away from zero to -0.3. The whole part is padded to two digits and
        // the sign comes on top of them, hence "-00.3".
        QTest::newRow("Y -1") << int(Ctl::PlaneYScroll) << -1 << int(Ctl::PlaneY) << "-00.3";
        QTest::newRow("Y -3") << int(Ctl::PlaneYScroll) << -3 << int(Ctl::PlaneY) << "-00.8";
        QTest::newRow("Z 2") << int(Ctl::PlaneZScroll) << 2 << int(Ctl::PlaneZ) << "00.5";
        // The bar stops at -800, which is -200 cm; the text follows the position reached and not
        // the one asked for.
        QTest::newRow("Z -801 clamped") << int(Ctl::PlaneZScroll) << -801 << int(Ctl::PlaneZ) << "-200.0";
        // Angles are not divided: position 12 is 12 degrees.
        QTest::newRow("AH 12") << int(Ctl::PlaneAHScroll) << 12 << int(Ctl::PlaneAH) << "12.0";
        QTest::newRow("AV -90") << int(Ctl::PlaneAVScroll) << -90 << int(Ctl::PlaneAV) << "-90.0";
        QTest::newRow("AT 5") << int(Ctl::PlaneATScroll) << 5 << int(Ctl::PlaneAT) << "05.0";
    }
    void scrollTexts()
    {
        QFETCH(int, control);
        QFETCH(int, position);
        QFETCH(int, edit);
        QFETCH(QString, text);
        Program p;
        auto *bar = qobject_cast<QScrollBar *>(widget(p, Ctl(control)));
        p.act([&] { setPosition(bar, position); });
        QCOMPARE(qobject_cast<QLineEdit *>(widget(p, Ctl(edit)))->text(), text);
        QVERIFY(p.reports.isEmpty());
    }

    void labelsReset_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        // The distance returns to 44 quarters, 11 cm, and not to zero like the other five. Each
        // starting position differs from its target, so a label that did nothing would be noticed.
        QTest::newRow("X to the default distance") << 0 << 100 << 44 << "11.0";
        QTest::newRow("Y") << 1 << 12 << 0 << "00.0";
        QTest::newRow("Z") << 2 << -12 << 0 << "00.0";
        QTest::newRow("Horizontal") << 3 << 30 << 0 << "00.0";
        QTest::newRow("Vertical") << 4 << -30 << 0 << "00.0";
        QTest::newRow("Torsional") << 5 << 45 << 0 << "00.0";
    }
    void labelsReset()
    {
        QFETCH(int, row);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        // The three arrays run in parallel and are indexed by the row number of the table. The
        // order is that of the quantities, X, Y, Z, horizontal, vertical, torsional, which is why
        // Label14 stands before Label13.
        ClickLabel *labels[] = {page.Label8,  page.Label9,  page.Label11,
                                page.Label12, page.Label14, page.Label13};
        QScrollBar *bars[] = {page.PlaneXScroll,  page.PlaneYScroll,  page.PlaneZScroll,
                              page.PlaneAHScroll, page.PlaneAVScroll, page.PlaneATScroll};
        QLineEdit *edits[] = {page.PlaneX,  page.PlaneY,  page.PlaneZ,
                              page.PlaneAH, page.PlaneAV, page.PlaneAT};
        p.act([&] { setPosition(bars[row], from); });
        QTest::mouseClick(labels[row], Qt::LeftButton);
        QCOMPARE(bars[row]->value(), to);
        QCOMPARE(edits[row]->text(), text);
    }

    // Every change on the page redraws both pictures once while the plane or its traces are
    // shown, and nothing while neither is.
    void conditionalRefresh_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("plane");
        QTest::addColumn<bool>("traces");
        // The position of a name here is the index of the action in the changes array of
        // conditionalRefresh(). The two lists must keep the same order and length, or rows would
        // run an action other than the one they are named after.
        const char *changes[] = {"X",     "Y",      "Z",       "horizontal", "vertical", "torsional",
                                 "width", "height", "dots x",  "dots y",     "slant h",  "slant v",
                                 "dh",    "dv",     "dFactor", "lock",       "slant",    "adjust width"};
        // Three rows for each change: neither shown, only the plane, only its traces.
        for (int i = 0; i < int(std::size(changes)); ++i) {
            QTest::addRow("%s, nothing shown", changes[i]) << i << false << false;
            QTest::addRow("%s, plane shown", changes[i]) << i << true << false;
            QTest::addRow("%s, traces shown", changes[i]) << i << false << true;
        }
    }
    void conditionalRefresh()
    {
        QFETCH(int, change);
        QFETCH(bool, plane);
        QFETCH(bool, traces);
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        OptionsPage &options = *p.main().options;
        // Both options are set explicitly, so the test does not depend on their defaults, and
        // before the counters are copied, so their own repaints are not counted.
        p.act([&] { setTicked(options.ShowPlaneDisp, traces); });
        p.act([&] { setTicked(options.ShowPlane, plane); });
        // Building the array runs nothing; only the chosen action is called, inside act(). Setting
        // a text from code works on disabled edits too, so the slant and distance edits need no
        // tick first.
        const std::function<void()> changes[] = {
            [&] { setPosition(page.PlaneXScroll, 60); },   [&] { setPosition(page.PlaneYScroll, 5); },
            [&] { setPosition(page.PlaneZScroll, -5); },   [&] { setPosition(page.PlaneAHScroll, 10); },
            [&] { setPosition(page.PlaneAVScroll, -10); }, [&] { setPosition(page.PlaneATScroll, 3); },
            [&] { setText(page.targetPlaneWidth, "7"); },  [&] { setText(page.targetPlaneHeight, "3"); },
            [&] { setText(page.targetPlaneNumX, "4"); },   [&] { setText(page.targetPlaneNumY, "5"); },
            [&] { setText(page.CyclSlantH, "2"); },        [&] { setText(page.CyclSlantV, "3"); },
            [&] { setText(page.PlaneDH, "20"); },          [&] { setText(page.PlaneDV, "30"); },
            [&] { setText(page.dFactor, "2"); },           [&] { setTicked(page.FixationLock, true); },
            [&] { setTicked(page.SlantAdjust, true); },    [&] { setTicked(page.WidthAdjust, true); },
        };
        const Repaints before = repaints(p);
        p.act(changes[change]);
        const bool shown = plane || traces;
        // The display picture must gain exactly one repaint, so a change that triggers two fails
        // here. For the eyes picture it is enough that the counter has risen; with nothing shown
        // it must not move at all.
        QCOMPARE(p.state().displayRepaints, before.lines + (shown ? 1 : 0));
        if (shown)
            QVERIFY(p.state().eyesRepaints > before.eyes);
        else
            QCOMPARE(p.state().eyesRepaints, before.eyes);
        QVERIFY(p.reports.isEmpty());
    }

    // Ticking the circles adds one repaint to each picture although the plane is hidden, unlike
    // the changes tested above. The box itself is hidden on the form, so it is ticked from code
    // and not clicked.
    void circlesRedrawAlways()
    {
        Program p;
        p.act([&] { setTicked(p.main().options->ShowPlane, false); });
        const Repaints before = repaints(p);
        p.act([&] { setTicked(p.main().targetPlane->MakeCircles, true); });
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes + 1);
    }

    // While locked, the position bars are out of the user's hands and dFactor becomes editable.
    // The second click must undo both.
    void fixationLock()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        page.FixationLock->click();
        for (QScrollBar *bar : {page.PlaneXScroll, page.PlaneYScroll, page.PlaneZScroll})
            QVERIFY(!bar->isEnabled());
        QVERIFY(page.dFactor->isEnabled());
        page.FixationLock->click();
        for (QScrollBar *bar : {page.PlaneXScroll, page.PlaneYScroll, page.PlaneZScroll})
            QVERIFY(bar->isEnabled());
        QVERIFY(!page.dFactor->isEnabled());
        QVERIFY(p.reports.isEmpty());
    }

    // The tick swaps which pair can be edited: PlaneDH and PlaneDV while it is set, width and
    // height in centimetres otherwise.
    void widthAdjust()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        page.WidthAdjust->click();
        QVERIFY(page.PlaneDH->isEnabled() && page.PlaneDV->isEnabled());
        QVERIFY(!page.targetPlaneWidth->isEnabled() && !page.targetPlaneHeight->isEnabled());
        page.WidthAdjust->click();
        QVERIFY(!page.PlaneDH->isEnabled() && !page.PlaneDV->isEnabled());
        QVERIFY(page.targetPlaneWidth->isEnabled() && page.targetPlaneHeight->isEnabled());
    }

    // Unticking hands the orientation the display last wrote back to the scroll bars, rounded to
    // whole degrees with halves to the even neighbour.
    void slantAdjustHandsTheOrientationBack_data()
    {
        QTest::addColumn<QString>("horizontal");
        QTest::addColumn<QString>("vertical");
        QTest::addColumn<int>("horizontalPosition");
        QTest::addColumn<int>("verticalPosition");
        QTest::addColumn<QString>("horizontalText");
        QTest::addColumn<QString>("verticalText");
        // The pair tells the rounding rules apart: to even gives 12 and 14, away from zero would
        // give 13 and 14. This differs from the one-decimal texts of the scroll bars, where halves
        // go away from zero.
        QTest::newRow("12.50 and 13.50") << "12.50"
                                         << "13.50" << 12 << 14 << "12.0"
                                         << "14.0";
        QTest::newRow("negative halves") << "-12.50"
                                         << "-13.50" << -12 << -14 << "-12.0"
                                         << "-14.0";
        // Off the half the nearer whole number wins, 7.49 to 7 and -7.51 to -8. The texts are
        // written anew from the rounded positions, hence "07.0".
        QTest::newRow("nearest") << "7.49"
                                 << "-7.51" << 7 << -8 << "07.0"
                                 << "-08.0";
        // Positions are held to the bars' range of -90 to 90, and the texts show the limit
        // reached.
        QTest::newRow("beyond the range") << "95.00"
                                          << "-120.00" << 90 << -90 << "90.0"
                                          << "-90.0";
    }
    void slantAdjustHandsTheOrientationBack()
    {
        QFETCH(QString, horizontal);
        QFETCH(QString, vertical);
        QFETCH(int, horizontalPosition);
        QFETCH(int, verticalPosition);
        QFETCH(QString, horizontalText);
        QFETCH(QString, verticalText);
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        // Hidden, so that no repaint rewrites the orientation while it is slanted.
        p.act([&] { setTicked(p.main().options->ShowPlane, false); });
        page.SlantAdjust->click();
        QVERIFY(page.CyclSlantH->isEnabled() && page.CyclSlantV->isEnabled());
        QVERIFY(!page.PlaneAHScroll->isEnabled() && !page.PlaneAVScroll->isEnabled());
        // Stands in for the display, which writes the orientation into these edits while the slant
        // is adjusted.
        p.act([&] { setText(page.PlaneAH, horizontal); });
        p.act([&] { setText(page.PlaneAV, vertical); });

        // Taken after the preparation, so that only the unticking is measured. With the plane
        // hidden it must not redraw the display picture, though it moves two scroll bars.
        const Repaints before = repaints(p);
        page.SlantAdjust->click();
        QCOMPARE(page.PlaneAHScroll->value(), horizontalPosition);
        QCOMPARE(page.PlaneAVScroll->value(), verticalPosition);
        QCOMPARE(page.PlaneAH->text(), horizontalText);
        QCOMPARE(page.PlaneAV->text(), verticalText);
        QVERIFY(page.PlaneAHScroll->isEnabled() && page.PlaneAVScroll->isEnabled());
        QVERIFY(!page.CyclSlantH->isEnabled() && !page.CyclSlantV->isEnabled());
        QCOMPARE(p.state().displayRepaints, before.lines);
        QVERIFY(p.reports.isEmpty());
    }

    void slantAdjustOnAnOrientationThatIsNoNumber()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        // As in the test above, a repaint could otherwise replace the "abc" before the unticking
        // reads it.
        p.act([&] { setTicked(p.main().options->ShowPlane, false); });
        page.SlantAdjust->click();
        p.act([&] { setText(page.PlaneAH, "abc"); });
        page.SlantAdjust->click();
        // The report quotes the text and names the caption, the group and the page. It comes once,
        // and the bar keeps its position of 0.
        QCOMPARE(p.reports,
                 QStringList{"'abc' is not a valid number\nin \"Horizontal\" (Target Plane Orientation) "
                             "on the page \"Target Plane\""});
        QCOMPARE(page.PlaneAHScroll->value(), 0);
    }

    // Only digits and control keys can be typed into the counts and sizes; dFactor takes any text.
    void digitEdits_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<QString>("text");
        const std::pair<const char *, Ctl> filtered[] = {
            {"targetPlaneWidth", Ctl::targetPlaneWidth},
            {"targetPlaneHeight", Ctl::targetPlaneHeight},
            {"targetPlaneNumX", Ctl::targetPlaneNumX},
            {"targetPlaneNumY", Ctl::targetPlaneNumY},
            {"CyclSlantH", Ctl::CyclSlantH},
            {"CyclSlantV", Ctl::CyclSlantV},
            {"PlaneDH", Ctl::PlaneDH},
            {"PlaneDV", Ctl::PlaneDV},
            {"SquareDist", Ctl::SquareDist},
            {"dEpipolar", Ctl::dEpipolar},
        };
        // Typing "x.-2" after "1" leaves "12": the letter, the point and the minus sign are
        // dropped and the digit gets through.
        for (const auto &[name, control] : filtered) QTest::newRow(name) << int(control) << "12";
        // Without the filter the same keys all arrive, giving "1x.-2".
        QTest::newRow("dFactor") << int(Ctl::dFactor) << "1x.-2";
    }
    void digitEdits()
    {
        QFETCH(int, control);
        QFETCH(QString, text);
        Program p;
        auto *e = qobject_cast<QLineEdit *>(widget(p, Ctl(control)));
        p.act([&] { setText(e, "1"); });
        // Several of these edits start disabled, and a disabled widget takes no keys. Enabling the
        // edit directly avoids ticking its box, which would change more than this edit.
        e->setEnabled(true);
        // Puts the cursor behind the "1" without selecting it, so the keys are appended and do not
        // replace it.
        e->end(false);
        QTest::keyClicks(e, "x.-2");
        QCOMPARE(e->text(), text);
    }

    // Pasted text is not filtered; the next repaint meets it.
    void pastedCountThatIsNoNumber()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        paste(page.targetPlaneNumX, "abc");
        QCOMPARE(page.targetPlaneNumX->text(), QString("abc"));
        // Exactly one report is expected for the one paste, and the edit keeps the bad text.
        QCOMPARE(p.reports,
                 QStringList{"'abc' is not a valid integer\nin \"# Dots Hor\" (Target Plane Composition) "
                             "on the page \"Target Plane\""});
        // Both painting flags must be down again after the error; one left standing would say that
        // a repaint is still under way.
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
    }

    // A half-extent that is no number only hides the dots for that repaint.
    void pastedWidthThatIsNoNumber()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        // Makes sure there are dots to begin with; otherwise the empty list after the paste would
        // prove nothing.
        QVERIFY(!p.state().planeDots.empty());
        paste(page.targetPlaneWidth, "abc");
        QCOMPARE(page.targetPlaneWidth->text(), QString("abc"));
        QVERIFY(p.state().planeDots.empty());
        // Unlike a bad dot count, a bad width is passed over without a report.
        QVERIFY(p.reports.isEmpty());
    }

    void hints()
    {
        Program p;
        TargetPlanePage &page = *p.main().targetPlane;
        // Kept with the composition edits but never shown.
        const std::pair<QLineEdit *, const char *> composition[] = {
            {page.targetPlaneWidth, "Horizontal size of plane in cm"},
            {page.targetPlaneHeight, "Vertical size of plane in cm"},
            {page.targetPlaneNumX, "Number of dots in horizontal direction"},
            {page.targetPlaneNumY, "Number of dots in vertical direction"},
        };
        // The text is set on the edit, but asking for the tip as a user would brings up nothing.
        // Both halves are checked, since toolTip() alone would suggest that the hint appears.
        for (const auto &[e, hint] : composition) {
            QCOMPARE(e->toolTip(), QString(hint));
            QCOMPARE(tipShownFor(e), QString());
        }
        for (QLabel *caption : page.compositionGroup->findChildren<QLabel *>())
            QCOMPARE(tipShownFor(caption), QString());

        // Shown for the alignment group and all that is in it.
        QCOMPARE(tipShownFor(page.FixationLock),
                 QString("Keep the center of the target plane at the fixation targett"));
        QCOMPARE(tipShownFor(page.SlantAdjust),
                 QString("Set the oriantation of the target plane to be orthogonal to cyclopean gaze"));
        QCOMPARE(tipShownFor(page.WidthAdjust),
                 QString("Keep angular width of target plane constant over different distances"));
        // These edits carry the group's own text and have no hint of their own, unlike the three
        // tick boxes above.
        for (QLineEdit *e : {page.dFactor, page.CyclSlantH, page.CyclSlantV, page.PlaneDH, page.PlaneDV})
            QCOMPARE(e->toolTip(), groupTip);
        QCOMPARE(tipShownFor(page.alignmentGroup), groupTip);
        // Captions are found by searching the group, so a label added to it later is checked too.
        for (QLabel *caption : page.alignmentGroup->findChildren<QLabel *>())
            QCOMPARE(tipShownFor(caption), groupTip);
        // The tip window is shared by the whole application, so the last one opened here is closed
        // before the next test.
        QToolTip::hideText();
    }

    // Tidy in the control window's fixed client area: nothing leaves the page, nothing overlaps.
    void fitsThePage()
    {
        Program p;
        // Faults come back as a list of texts; joining them shows all of them in one failure
        // message and not just the first.
        const QStringList faults = pageFaults(p.main().pages, p.main().targetPlane);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

// The tests create widgets, so they need the full QApplication that this macro sets up.
QTEST_MAIN(TestTargetPlanePage)
#include "test_target_plane_page.moc"
