/*
 * Exercises the options page by clicking, typing and pasting, then compares widget states, edit
 * texts and repaint counters with what is expected. Most tests build a fresh Program, so settings
 * and counters do not carry over between rows; two need only the bare form. The redraw tests share
 * one pattern: copy the counters, make one change, and compare the difference, so anything that
 * prepares the page has to come before the copy. Changes made from code go through the program's
 * `act`, while clicks and keys are sent to the widgets directly. The clipboard is shared by the
 * whole process, so a test that depends on it fills it first.
 */
#include "panel/options_page.h"

#include "panel/eye_position_page.h"
#include "panel/set_value.h"
#include "panel/target_plane_page.h"
#include "panel/widgets.h"
#include "support/page_fit.h"
#include "support/program.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

// The two repaint counters at one moment, one for the display and one for the eyes.
struct Repaints {
    unsigned long lines, eyes;
};
// Returns copies, so the result stays as it was while the program goes on counting.
Repaints repaints(Program &p)
{
    return {p.state().displayRepaints, p.state().eyesRepaints};
}

// The cast gives null for a control that is not a line edit, and callers use the result unchecked,
// so pass only controls known to be edits.
QLineEdit *edit(Program &p, Ctl control)
{
    return qobject_cast<QLineEdit *>(p.main().widgetControls().widget(control));
}

QCheckBox *box(Program &p, Ctl control)
{
    return qobject_cast<QCheckBox *>(p.main().widgetControls().widget(control));
}

// One key as the user types it: a character, or a key with modifiers.
struct Key {
    // Used only when `character` is zero, as for Backspace: {Qt::Key_Backspace, 0, {}}.
    int key;
    // Takes precedence when it is not zero; Qt then derives the key code from it.
    char character;
    Qt::KeyboardModifiers modifiers;
};
// The two calls pick different overloads of keyClick: one takes a character, the other a key code.
// The explicit cast is what selects the second.
void type(QLineEdit *e, const Key &k)
{
    if (k.character)
        QTest::keyClick(e, k.character, k.modifiers);
    else
        QTest::keyClick(e, Qt::Key(k.key), k.modifiers);
}

} // namespace
// Lets Key, and with it QList<Key>, be a column of test data. The macro has to stand at global
// scope, outside the unnamed namespace, and before the first use of the type.
Q_DECLARE_METATYPE(Key)

class TestOptionsPage : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // The control as the form builds it, before any settings are applied.
    void formDefaults()
    {
        // A bare form without a Program.
        TFormMain main;
        OptionsPage &page = *main.options;
        QVERIFY(page.DrEpiLin->isChecked() && page.ShowPlane->isChecked());
        QVERIFY(!page.DrDots->isChecked() && !page.DrDisp->isChecked() && !page.ShowPlaneDisp->isChecked());
        QVERIFY(page.DrAlignX->isChecked() && page.DrAlignY->isChecked());
        QVERIFY(!page.UseFick->isChecked() && !page.UseHH->isChecked());
        QVERIFY(!page.DrSquares->isChecked());
        QCOMPARE(page.dEpipolar->text(), QString("5"));
        QCOMPARE(page.SquareDist->text(), QString("18"));
        // Enabled here although DrSquares is not ticked. In a running Program the edit follows the
        // box and starts disabled, which squaresBoxEnablesSquareDist checks.
        QVERIFY(page.SquareDist->isEnabled());
        // This form is not shown, so isVisible would be false for any widget. isHidden is true
        // only for one that is hidden in its own right.
        QVERIFY(!page.WriteFile->isChecked() && page.WriteFile->isHidden());
        QCOMPARE(page.DrDisp->text(), QString("Disparity traces"));
        QCOMPARE(page.DrAlignX->text(), QString("Align with left eye's horizontal"));
        QCOMPARE(page.dEpipolarCaption->text(), QString("Vertical angle between lines"));

        // The Eye Position page's scale pair stands in one row of "Display": caption, bar, edit.
        EyePositionPage &eyes = *main.eyePosition;
        main.pages->setCurrentWidget(&page);
        // A size is set and the layout activated by hand, because a window that is not shown has
        // not laid out its children yet.
        main.pages->resize(297, 409);
        page.displayGroup->layout()->activate();
        for (QWidget *w : std::initializer_list<QWidget *>{eyes.scaleCaption, eyes.SetScale, eyes.Magni})
            QCOMPARE(w->parentWidget(), static_cast<QWidget *>(page.displayGroup));
        QCOMPARE(eyes.scaleCaption->text(), QString("Scale"));
        // Geometry is relative to the parent. The three rectangles can be compared only because
        // the loop above has established that they share one.
        const QRect caption = eyes.scaleCaption->geometry(), bar = eyes.SetScale->geometry(),
                    value = eyes.Magni->geometry();
        QVERIFY(caption.right() < bar.left() && bar.right() < value.left());
        // The rectangle is a strip as high as the bar and wider than the page. Touching it means
        // standing in the bar's row, even if heights or top edges differ by a few pixels.
        QVERIFY(caption.intersects(QRect(0, bar.top(), 1000, bar.height())));
        QVERIFY(value.intersects(QRect(0, bar.top(), 1000, bar.height())));

        QCOMPARE(page.picture->pixmap().size(), QSize(153, 105));
    }

    // Typed characters other than digits and control keys never reach the edit.
    void keyFilter_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<Key>("key");
        QTest::addColumn<QString>("text");
        // Both edits get the same rows, since they are held to the same rule.
        const std::pair<const char *, Ctl> edits[] = {{"dEpipolar", Ctl::dEpipolar},
                                                      {"targetPlaneWidth", Ctl::targetPlaneWidth}};
        for (const auto &[name, control] : edits) {
            // The control travels as an int, so its enum needs no registration as a test data
            // type.
            const int c = int(control);
            QTest::addRow("%s letter", name) << c << Key{0, 'a', {}} << "5";
            QTest::addRow("%s capital", name) << c << Key{0, 'E', Qt::ShiftModifier} << "5";
            QTest::addRow("%s point", name) << c << Key{0, '.', {}} << "5";
            QTest::addRow("%s comma", name) << c << Key{0, ',', {}} << "5";
            QTest::addRow("%s minus", name) << c << Key{0, '-', {}} << "5";
            QTest::addRow("%s plus", name) << c << Key{0, '+', {}} << "5";
            QTest::addRow("%s blank", name) << c << Key{0, ' ', {}} << "5";
            // The edit starts with "5" and the cursor behind it. A key that passes shows up as
            // "57", and a blocked one leaves "5".
            QTest::addRow("%s digit", name) << c << Key{0, '7', {}} << "57";
            QTest::addRow("%s zero", name) << c << Key{0, '0', {}} << "50";
            QTest::addRow("%s keypad digit", name) << c << Key{0, '3', Qt::KeypadModifier} << "53";
            // A control key has no character, so it goes by key code and must still edit: the
            // single "5" is deleted.
            QTest::addRow("%s backspace", name) << c << Key{Qt::Key_Backspace, 0, {}} << "";
            // A modifier other than Ctrl still types the character, so the same rule holds.
            QTest::addRow("%s Alt+letter", name) << c << Key{0, 'a', Qt::AltModifier} << "5";
            QTest::addRow("%s Super+letter", name) << c << Key{0, 'b', Qt::MetaModifier} << "5";
            QTest::addRow("%s Alt+Shift+letter", name)
                << c << Key{0, 'E', Qt::AltModifier | Qt::ShiftModifier} << "5";
            QTest::addRow("%s Ctrl+Alt+letter", name)
                << c << Key{0, 'q', Qt::ControlModifier | Qt::AltModifier} << "5";
            QTest::addRow("%s Alt+point", name) << c << Key{0, '.', Qt::AltModifier} << "5";
            QTest::addRow("%s Ctrl+keypad point", name)
                << c << Key{0, '.', Qt::ControlModifier | Qt::KeypadModifier} << "5";
            // The rule looks at the character and not at the modifier, so a digit passes with Alt
            // as well.
            QTest::addRow("%s Alt+digit", name) << c << Key{0, '7', Qt::AltModifier} << "57";
        }
    }
    void keyFilter()
    {
        QFETCH(int, control);
        QFETCH(Key, key);
        QFETCH(QString, text);
        Program p;
        QLineEdit *e = edit(p, Ctl(control));
        p.act([&] { setText(e, "5"); });
        // The test is about the filter, not about when the edit is enabled, and a disabled edit
        // would take no keys.
        e->setEnabled(true);
        // The cursor goes to the end without a selection; typing over selected text would give "7"
        // in place of "57".
        e->end(false);
        type(e, key);
        QCOMPARE(e->text(), text);
    }

    // Delete edits the text, it does not type a character, even though X11 gives it the text DEL.
    void deleteKeyPasses()
    {
        Program p;
        QLineEdit *e = edit(p, Ctl::dEpipolar);
        p.act([&] { setText(e, "58"); });
        // With the cursor in front of "58", Delete removes the 5 and leaves "8". At the end of the
        // text it would have nothing to delete.
        e->home(false);
        // Sent at a lower level than keyClick, because the text that comes with the key has to be
        // given explicitly here.
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        QCOMPARE(e->text(), QString("8"));
    }

    // Shortcuts are not typing: what they paste is not filtered.
    void pasteIsNotFiltered_data()
    {
        QTest::addColumn<int>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("dEpipolar Ctrl+V")
            << int(Ctl::dEpipolar) << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("dEpipolar Shift+Insert")
            << int(Ctl::dEpipolar) << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
        QTest::newRow("targetPlaneWidth Ctrl+V")
            << int(Ctl::targetPlaneWidth) << int(Qt::Key_V) << int(Qt::ControlModifier);
        // SquareDist is included although it has no rows in the key filter test.
        QTest::newRow("SquareDist Ctrl+V")
            << int(Ctl::SquareDist) << int(Qt::Key_V) << int(Qt::ControlModifier);
    }
    void pasteIsNotFiltered()
    {
        QFETCH(int, control);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Program p;
        QLineEdit *e = edit(p, Ctl(control));
        // SquareDist is disabled as long as DrSquares is not ticked, and a disabled edit would not
        // take the paste.
        e->setEnabled(true);
        QGuiApplication::clipboard()->setText("abc");
        // The old text is selected so that the paste replaces it and the result is exactly "abc",
        // whatever the settings put there.
        e->selectAll();
        QTest::keyClick(e, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(e->text(), QString("abc"));
    }

    // The editing shortcuts keep working in the filtered edits.
    void editingShortcutsPass_data()
    {
        QTest::addColumn<QList<Key>>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        const Key selectAll{0, 'a', Qt::ControlModifier};
        // The clipboard column reads "x" where the keys must leave the clipboard alone, and "5"
        // where they must fill it.
        QTest::newRow("select all, then a digit") << QList<Key>{selectAll, {0, '8', {}}} << "8"
                                                  << "x";
        QTest::newRow("copy") << QList<Key>{selectAll, {0, 'c', Qt::ControlModifier}} << "5"
                              << "5";
        QTest::newRow("cut") << QList<Key>{selectAll, {0, 'x', Qt::ControlModifier}} << ""
                             << "5";
        QTest::newRow("undo") << QList<Key>{{0, '7', {}}, {0, 'z', Qt::ControlModifier}} << "5"
                              << "x";
        // Typing gives "57", undo returns to "5" and redo brings "57" back. The redo key is a
        // capital because Shift is held.
        QTest::newRow("redo") << QList<Key>{{0, '7', {}},
                                            {0, 'z', Qt::ControlModifier},
                                            {0, 'Z', Qt::ControlModifier | Qt::ShiftModifier}}
                              << "57"
                              << "x";
    }
    void editingShortcutsPass()
    {
        QFETCH(QList<Key>, keys);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);
        Program p;
        QLineEdit *e = edit(p, Ctl::targetPlaneWidth);
        p.act([&] { setText(e, "5"); });
        e->end(false);
        // A known text that differs from the edit's, so an untouched clipboard can be told from
        // one that received "5".
        QGuiApplication::clipboard()->setText("x");
        for (const Key &k : keys) type(e, k);
        QCOMPARE(e->text(), text);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    void squaresBoxEnablesSquareDist()
    {
        Program p;
        OptionsPage &page = *p.main().options;
        QVERIFY(!page.DrSquares->isChecked());
        QVERIFY(!page.SquareDist->isEnabled());
        // Taken once and used for both clicks, so the second comparison expects two repaints in
        // total.
        const Repaints before = repaints(p);
        page.DrSquares->click();
        QVERIFY(page.SquareDist->isEnabled());
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        // The squares belong to the display alone, so the eyes are not painted again.
        QCOMPARE(p.state().eyesRepaints, before.eyes);
        page.DrSquares->click();
        QVERIFY(!page.SquareDist->isEnabled());
        QCOMPARE(p.state().displayRepaints, before.lines + 2);
    }

    // Which boxes redraw the display alone and which redraw both pictures.
    void boxesRedraw_data()
    {
        // The flag says whether the eyes are redrawn too; the display is redrawn in all the rows.
        QTest::addColumn<int>("control");
        QTest::addColumn<bool>("eyeView");
        QTest::newRow("DrEpiLin") << int(Ctl::DrEpiLin) << false;
        QTest::newRow("DrDots") << int(Ctl::DrDots) << false;
        QTest::newRow("DrDisp") << int(Ctl::DrDisp) << false;
        QTest::newRow("DrSquares") << int(Ctl::DrSquares) << false;
        QTest::newRow("ShowPlane") << int(Ctl::ShowPlane) << true;
        QTest::newRow("ShowPlaneDisp") << int(Ctl::ShowPlaneDisp) << true;
        QTest::newRow("DrAlignX") << int(Ctl::DrAlignX) << true;
        QTest::newRow("DrAlignY") << int(Ctl::DrAlignY) << true;
    }
    void boxesRedraw()
    {
        QFETCH(int, control);
        QFETCH(bool, eyeView);
        Program p;
        const Repaints before = repaints(p);
        // A click toggles the box from whichever state the settings gave it, and either direction
        // has to cause the same repaints.
        box(p, Ctl(control))->click();
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes + (eyeView ? 1 : 0));
        // Drawing with the changed option must not produce a message either.
        QVERIFY(p.reports.isEmpty());
    }

    void coordinateSystem_data()
    {
        QTest::addColumn<bool>("toHH");
        QTest::newRow("HH from Fick") << true;
        QTest::newRow("Fick from HH") << false;
    }
    void coordinateSystem()
    {
        QFETCH(bool, toHH);
        Program p;
        OptionsPage &page = *p.main().options;
        // The row only decides which button plays which part, so both directions run through the
        // same steps.
        RadioButton *from = toHH ? page.UseFick : page.UseHH;
        RadioButton *to = toHH ? page.UseHH : page.UseFick;
        // The starting choice is made by a click and not assumed, since the form itself begins
        // with neither button selected. The counters are copied afterwards to leave this click
        // out.
        from->click();
        QVERIFY(from->isChecked() && !to->isChecked());

        const Repaints before = repaints(p);
        to->click();
        QVERIFY(to->isChecked());
        QVERIFY(!from->isChecked());
        // Two buttons change state, one going off and one on, yet the display is painted only
        // once.
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes);

        // A click on the selected one changes nothing.
        to->click();
        QVERIFY(to->isChecked() && !from->isChecked());
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
    }

    void squareDistChange_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("redraws");
        // Of the four combinations only this one redraws: the lines have to be shown and the edit
        // must not be empty.
        QTest::newRow("lines shown") << true << "20" << true;
        QTest::newRow("lines shown, emptied") << true << "" << false;
        QTest::newRow("lines hidden") << false << "20" << false;
        QTest::newRow("lines hidden, emptied") << false << "" << false;
    }
    void squareDistChange()
    {
        QFETCH(bool, lines);
        QFETCH(QString, text);
        QFETCH(bool, redraws);
        Program p;
        OptionsPage &page = *p.main().options;
        // Ticks the squares, which also enables the edit. This and the change of the lines can
        // repaint, so both come before the counters are copied.
        page.DrSquares->click();
        p.act([&] { setTicked(page.DrEpiLin, lines); });
        const Repaints before = repaints(p);
        p.act([&] { setText(page.SquareDist, text); });
        const unsigned long n = redraws ? 1 : 0;
        QCOMPARE(p.state().displayRepaints, before.lines + n);
        // Unlike the squares box, a new distance counts for both pictures or for neither.
        QCOMPARE(p.state().eyesRepaints, before.eyes + n);
    }

    void dEpipolarRedrawsTheDisplay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("7") << "7";
        // An emptied edit still redraws the display here, whereas an emptied SquareDist redraws
        // nothing.
        QTest::newRow("emptied") << "";
    }
    void dEpipolarRedrawsTheDisplay()
    {
        QFETCH(QString, text);
        Program p;
        const Repaints before = repaints(p);
        p.act([&] { setText(p.main().options->dEpipolar, text); });
        QCOMPARE(p.state().displayRepaints, before.lines + 1);
        QCOMPARE(p.state().eyesRepaints, before.eyes);
    }

    // Two eyeballs above a red and black floor: the picture holds its colours.
    void pictureIsDrawn()
    {
        TFormMain main;
        const QImage image = main.options->picture->pixmap().toImage();
        // Each flag is set by the first matching pixel and stays set, so one pixel of a colour is
        // enough and its exact place does not matter.
        bool white = false, blue = false, red = false, black = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Ranges are used in place of exact colours, so shading and smoothed edges do not
                // upset the test.
                white |= c.red() > 230 && c.green() > 230 && c.blue() > 230;
                blue |= c.blue() > 150 && c.red() < 100 && c.green() < 150;
                red |= c.red() > 150 && c.green() < 60 && c.blue() < 60;
                // Black counts only in the lower half, so dark pixels higher up cannot stand in
                // for the floor. With a height of 105 the half is 52, and rows from 53 on count.
                black |= c.red() < 20 && c.green() < 20 && c.blue() < 20 && y > image.height() / 2;
            }
        QVERIFY(white && blue && red && black);
    }

    // Tidy in the control window's fixed client area: nothing leaves the page, nothing overlaps.
    void fitsThePage()
    {
        Program p;
        const QStringList faults = pageFaults(p.main().pages, p.main().options);
        // The faults are joined into one message, so a single failed run names all that were
        // found.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(TestOptionsPage)
#include "test_options_page.moc"
