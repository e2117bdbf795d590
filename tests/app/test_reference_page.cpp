/*
 * Runs the whole program and exercises the page that holds the reference posture: its lock, its
 * colours, its rows, the copying from the Eye Position page and the choice of torsion law. Bar
 * positions are set inside p.act, while the user's steps are made with clicks on the page's own
 * widgets. The outcome is then read from the widgets, from the angles in the program's state and
 * from two repaint counters, so a test can catch a redundant or absent drawing as well as a wrong
 * value. Positions on the angle bars count half degrees, so 20 reads as "10.0".
 */
#include "panel/reference_page.h"

#include "panel/eye_position_page.h"
#include "panel/set_value.h"
#include "panel/widgets.h"
#include "support/page_fit.h"
#include "support/program.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <numbers>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// The program's state keeps angles in radians, while the page and the expected values here are in
// degrees.
double degrees(double radians)
{
    return radians * 180 / std::numbers::pi;
}

// A copy of the two repaint counters at one moment. The counters keep growing, so the tests
// compare against a copy taken just before the step, not against fixed numbers.
struct Repaints {
    unsigned long lines, eyes;
};
Repaints repaints(Program &p)
{
    return {p.state().displayRepaints, p.state().eyesRepaints};
}

// Compared exactly with the palette entries. This green is the dark one, not Qt::green, which is
// (0, 255, 0).
const QColor red(255, 0, 0);
const QColor green(0, 128, 0);

// The caption and the texts of a group, in both the enabled and the disabled colour groups.
bool coloured(const QWidget *w, const QColor &colour)
{
    // A disabled widget paints from the Disabled colour group, so a colour set for Active alone
    // would be lost as soon as the group is locked. Labels draw with WindowText and edits with
    // Text, hence both roles.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Disabled})
        if (w->palette().color(g, QPalette::WindowText) != colour ||
            w->palette().color(g, QPalette::Text) != colour)
            return false;
    return true;
}

// Checks the box and its labels, radio buttons and edits. findChildren searches recursively, so
// widgets nested deeper in the group count too. The edits must also keep a white background in
// both states; only their text takes the colour.
bool groupColoured(const QGroupBox *group, const QColor &colour)
{
    if (!coloured(group, colour)) return false;
    for (const QLabel *label : group->findChildren<QLabel *>())
        if (!coloured(label, colour)) return false;
    for (const QRadioButton *radio : group->findChildren<QRadioButton *>())
        if (!coloured(radio, colour)) return false;
    for (const QLineEdit *edit : group->findChildren<QLineEdit *>())
        if (!coloured(edit, colour) ||
            edit->palette().color(QPalette::Disabled, QPalette::Base) != Qt::white ||
            edit->palette().color(QPalette::Active, QPalette::Base) != Qt::white)
            return false;
    return true;
}

QList<QGroupBox *> groups(ReferencePage &page)
{
    return {page.horizontalGroup, page.verticalGroup, page.torsionalGroup};
}

} // namespace

// Qt Test calls the private slots one after another, and those with a matching _data slot once per
// row. Every test builds its own Program, so no position or tick carries over from one to the
// next.
class TestReferencePage : public QObject {
    Q_OBJECT
  private slots:
    // Runs once before the first test. Text formatted through the default locale then has a
    // decimal point on every machine, as the expected strings do.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void lockedAndRedAtStart()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        for (QGroupBox *g : groups(page)) {
            QVERIFY(!g->isEnabled());
            QVERIFY2(groupColoured(g, red), qPrintable(g->title()));
        }
        QVERIFY(!page.UseCS->isChecked() && !page.UnlockIt->isChecked() && !page.CSEpipolar->isChecked());
        QVERIFY(!page.CSEpipolar->isEnabled());
        QCOMPARE(page.CSEpipolar->text(), QString("Epipolar Coordinates (Change with eye position)"));
        QCOMPARE(page.UnlockIt->text(), QString("Unlock Reference Coordinate System"));

        // Nothing inside a locked group reacts to the mouse.
        p.act([&] { setPosition(page.CSHVScroll, 10); });
        // On an unlocked page this click sets the row to 0, so the 10 set beforehand is what makes
        // an unwanted reset visible.
        QTest::mouseClick(page.Label27, Qt::LeftButton);
        QCOMPARE(page.CSHVScroll->value(), 10);
        // click() does nothing on a disabled button, so the choice must stay with the law.
        page.CSCustom->click();
        QVERIFY(page.CSUseDonders->isChecked() && !page.CSCustom->isChecked());
    }

    void unlockingMakesTheGroupsUsableAndGreen()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        page.UnlockIt->click();
        for (QGroupBox *g : groups(page)) {
            QVERIFY(g->isEnabled());
            QVERIFY2(groupColoured(g, green), qPrintable(g->title()));
        }
        p.act([&] { setPosition(page.CSHGScroll, 30); });
        QCOMPARE(page.CSHorVrg->text(), QString("15.0"));
        // The label resets its row through the bar, and the edit must follow: 30 (15.0 degrees)
        // goes back to 0 and "00.0".
        QTest::mouseClick(page.Label28, Qt::LeftButton);
        QCOMPARE(page.CSHGScroll->value(), 0);
        QCOMPARE(page.CSHorVrg->text(), QString("00.0"));

        page.UnlockIt->click();
        for (QGroupBox *g : groups(page)) {
            QVERIFY(!g->isEnabled());
            QVERIFY2(groupColoured(g, red), qPrintable(g->title()));
        }
    }

    void labelsResetTheirRow_data()
    {
        QTest::addColumn<int>("row");
        // The row number is the index into the three parallel arrays of the test; 4 and 5 are the
        // torsion rows.
        for (int row = 0; row < 6; ++row) QTest::addRow("%d", row) << row;
    }
    void labelsResetTheirRow()
    {
        QFETCH(int, row);
        Program p;
        ReferencePage &page = *p.main().reference;
        // The three arrays must keep the same order, since one index picks the label, the bar and
        // the edit that belong together.
        ClickLabel *labels[] = {page.Label27, page.Label28, page.Label29,
                                page.Label30, page.Label31, page.Label32};
        QScrollBar *bars[] = {page.CSHVScroll, page.CSHGScroll, page.CSVVScroll,
                              page.CSVGScroll, page.CSTVScroll, page.CSTGScroll};
        QLineEdit *edits[] = {page.CSHorVer, page.CSHorVrg, page.CSVerVer,
                              page.CSVerVrg, page.CSTorVer, page.CSTorVrg};
        page.UnlockIt->click();
        page.CSCustom->click(); // the torsion rows are inputs only under free torsion
        // An odd position checks the half degree as well: 15 becomes "07.5".
        p.act([&] { setPosition(bars[row], 15); });
        QCOMPARE(edits[row]->text(), QString("07.5"));
        QTest::mouseClick(labels[row], Qt::LeftButton);
        QCOMPARE(bars[row]->value(), 0);
        QCOMPARE(edits[row]->text(), QString("00.0"));
        QVERIFY(p.reports.isEmpty());
    }

    // Unlocking for editing and following the current posture never stand together.
    void unlockAndFollowUntickEachOther()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        // CSEpipolar is disabled until UseCS is ticked, so without this click the next one would
        // have no effect.
        page.UseCS->click();
        page.CSEpipolar->click();
        QVERIFY(page.CSEpipolar->isChecked());

        page.UnlockIt->click();
        QVERIFY(page.UnlockIt->isChecked() && !page.CSEpipolar->isChecked());
        QVERIFY(page.horizontalGroup->isEnabled());

        page.CSEpipolar->click();
        QVERIFY(page.CSEpipolar->isChecked() && !page.UnlockIt->isChecked());
        for (QGroupBox *g : groups(page)) {
            QVERIFY(!g->isEnabled());
            QVERIFY(groupColoured(g, red));
        }
    }

    void useItEnablesFollowingAndRedraws()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        Repaints before = repaints(p);
        page.UseCS->click();
        QVERIFY(page.CSEpipolar->isEnabled());
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes + 1);

        page.CSEpipolar->click();
        // Taken again after the click on CSEpipolar, so that repaints caused by that click are not
        // counted against UseCS.
        before = repaints(p);
        page.UseCS->click();
        QVERIFY(!page.CSEpipolar->isEnabled());
        QVERIFY(page.CSEpipolar->isChecked()); // keeps its tick, and the reference keeps following
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes + 1);
        // CSEpipolar is disabled by now but still ticked, and the tick alone decides: the 12 must
        // arrive in the reference bar.
        p.act([&] { setPosition(p.main().eyePosition->HVScroll, 12); });
        QCOMPARE(page.CSHVScroll->value(), 12);
    }

    // While the reference follows, the copy recomputes it and the Eye Position page draws once.
    void followingCopiesTheCurrentPosture()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        EyePositionPage &eyes = *p.main().eyePosition;
        page.UseCS->click();
        page.CSEpipolar->click();
        const Repaints before = repaints(p);
        p.act([&] { setPosition(eyes.HVScroll, 20); });
        QCOMPARE(page.CSHVScroll->value(), 20);
        QCOMPARE(page.CSHorVer->text(), QString("10.0"));
        QCOMPARE(degrees(p.state().referenceAngles[LeftEye].horizontal), 10.0);
        QCOMPARE(degrees(p.state().referenceAngles[RightEye].horizontal), 10.0);
        // The copy changes the reference's bars and texts as well, yet one move of the bar may add
        // just one repaint to each counter.
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes + 1);
        QVERIFY(!p.state().copyingToReference);
        QVERIFY(p.reports.isEmpty());
    }

    void everyChangeLeavesTheSamePositions()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        EyePositionPage &eyes = *p.main().eyePosition;
        page.UseCS->click();
        page.CSEpipolar->click();
        p.act([&] { setPosition(eyes.HVScroll, 20); });
        p.act([&] { setPosition(eyes.VVScroll, 20); });
        p.act([&] { setPosition(eyes.HGScroll, 6); });
        p.act([&] { setPosition(eyes.VGScroll, -3); });
        // The last two pairs are not set by this test. They can leave zero only through the
        // torsion law, which needs the horizontal and vertical positions set above.
        const std::pair<QScrollBar *, QScrollBar *> pairs[] = {
            {eyes.HVScroll, page.CSHVScroll}, {eyes.HGScroll, page.CSHGScroll},
            {eyes.VVScroll, page.CSVVScroll}, {eyes.VGScroll, page.CSVGScroll},
            {eyes.TVScroll, page.CSTVScroll}, {eyes.TGScroll, page.CSTGScroll},
        };
        for (const auto &[current, reference] : pairs) QCOMPARE(reference->value(), current->value());
        QVERIFY(eyes.TVScroll->value() != 0); // the law's torsion came along too
    }

    // Version 10° and vertical version 10° under Donders' law give −1.0° of torsion (−2 half
    // degrees); free torsion keeps it, and the law puts it back at once.
    void switchingTheLawRecomputesTheReference()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        page.UnlockIt->click();
        p.act([&] { setPosition(page.CSHVScroll, 20); });
        p.act([&] { setPosition(page.CSVVScroll, 20); });
        QCOMPARE(page.CSTVScroll->value(), -2);
        // The expected angle is −1.0, so adding 1.0 leaves only the rounding error of the
        // conversion from radians.
        QVERIFY(std::abs(degrees(p.state().referenceAngles[LeftEye].torsion) + 1.0) < 1e-12);

        Repaints before = repaints(p);
        page.CSCustom->click();
        QVERIFY(page.CSTVScroll->isEnabled() && page.CSTGScroll->isEnabled());
        QVERIFY(page.CSTorVer->isEnabled() && page.CSTorVrg->isEnabled());
        QVERIFY(!page.CSPickDonders->isEnabled());
        QCOMPARE(page.CSTorVer->text(), QString("-01.0"));
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes);

        // Moves the torsion away from the law's −2, so that finding −2 again after the click on
        // CSUseDonders proves a recomputation and not a value left standing.
        p.act([&] { setPosition(page.CSTVScroll, 10); });
        QCOMPARE(page.CSTorVer->text(), QString("05.0"));
        QVERIFY(std::abs(degrees(p.state().referenceAngles[LeftEye].torsion) - 5.0) < 1e-12);

        before = repaints(p);
        page.CSUseDonders->click();
        QCOMPARE(page.CSTVScroll->value(), -2);
        QVERIFY(std::abs(degrees(p.state().referenceAngles[LeftEye].torsion) + 1.0) < 1e-12);
        QVERIFY(!page.CSTVScroll->isEnabled() && !page.CSTGScroll->isEnabled());
        QVERIFY(page.CSPickDonders->isEnabled());
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QVERIFY(p.reports.isEmpty());
    }

    // The torsion edits notify at start, and after a click on the law's buttons only under free
    // torsion.
    void torsionEditsNotify_data()
    {
        QTest::addColumn<QString>("clicks");
        QTest::addColumn<bool>("notifies");
        QTest::newRow("at start") << "" << true;
        QTest::newRow("free torsion") << "custom" << true;
        QTest::newRow("back to the law") << "custom donders" << false;
    }
    void torsionEditsNotify()
    {
        QFETCH(QString, clicks);
        QFETCH(bool, notifies);
        Program p;
        ReferencePage &page = *p.main().reference;
        page.UnlockIt->click();
        // The "at start" row has no clicks. Without SkipEmptyParts its empty string would split
        // into one empty part, which is not "custom" and would therefore click CSUseDonders.
        for (const QString &c : clicks.split(' ', Qt::SkipEmptyParts))
            (c == "custom" ? page.CSCustom : page.CSUseDonders)->click();
        const Repaints before = repaints(p);
        for (QLineEdit *e : {page.CSTorVer, page.CSTorVrg}) {
            p.act([&] { setText(e, "03.0"); });
        }
        // Two edits are changed in separate steps, so notifying edits add one repaint each, 2 in
        // all, and silent ones add 0.
        QCOMPARE(p.state().displayRepaints, before.lines + (notifies ? 2 : 0));
        QCOMPARE(p.state().eyesRepaints, before.eyes + (notifies ? 2 : 0));
    }

    void pickDondersRecomputesBothPostures()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        page.UnlockIt->click();
        // Once a law has been clicked the torsion edits are outputs and add no repaints of their own.
        page.CSCustom->click();
        page.CSUseDonders->click();
        p.act([&] { setPosition(page.CSVVScroll, 40); });
        p.act([&] { setPosition(page.CSHGScroll, 80); });
        // The torsion under the starting amount, kept to show below that the new amount really
        // changes it. The two positions set above, 20 and 40 degrees, give the law something to
        // work on.
        const int listing = page.CSTGScroll->value();
        // The current posture's text changed behind the program's back (its notification
        // detached): only a recomputation of the current angles can see it.
        p.c().setNotifies(Ctl::HorVer, false);
        // With the notification off, the text says 10.0 while the stored angles still hold the old
        // posture. The check of currentAngles below passes only if moving CSPickDonders reads this
        // text again.
        p.c().setText(Ctl::HorVer, "10.0");
        p.c().setNotifies(Ctl::HorVer, true);

        const Repaints before = repaints(p);
        p.act([&] { setPosition(page.CSPickDonders, 100); });
        QCOMPARE(page.CSDondersAmount->text(), QString("1.00"));
        QVERIFY(page.CSTGScroll->value() != listing);
        QCOMPARE(degrees(p.state().currentAngles[LeftEye].horizontal), 10.0);
        QVERIFY(!page.CSTVScroll->isEnabled() && !page.CSTGScroll->isEnabled());
        // Both postures are recomputed, but the display is drawn once and the eye view not at all.
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes);
    }

    // Set from the program (as the settings file does) with free torsion selected, the amount
    // still leaves the torsion scroll bars disabled.
    void pickDondersDisablesTheTorsionBars()
    {
        Program p;
        ReferencePage &page = *p.main().reference;
        page.UnlockIt->click();
        page.CSCustom->click();
        QVERIFY(page.CSTVScroll->isEnabled());
        // Free torsion disables CSPickDonders for the user, but a position can still be set from
        // code. The amount counts hundredths: 37 reads as "0.37".
        p.act([&] { setPosition(page.CSPickDonders, 37); });
        QCOMPARE(page.CSDondersAmount->text(), QString("0.37"));
        QVERIFY(!page.CSTVScroll->isEnabled() && !page.CSTGScroll->isEnabled());
    }

    // Tidy in the control window's fixed client area: nothing leaves the page, nothing overlaps.
    void fitsThePage()
    {
        Program p;
        // Collects the faults in a list, so a failure prints them together, one per line.
        const QStringList faults = pageFaults(p.main().pages, p.main().reference);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

// Supplies a main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestReferencePage)
#include "test_reference_page.moc"
