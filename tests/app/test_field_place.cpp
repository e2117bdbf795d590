// A text the program cannot use is reported with the place where it stands; once the report is
// closed after the user's own action, the page holding it is shown and the field has the focus,
// the cursor at the end and nothing selected. At the start the page shown stays as it is.
#include "app/export_dialog.h"
#include "app/focus_return.h"
#include "chain/control_values.h"
#include "panel/eye_position_page.h"
#include "panel/field_place.h"
#include "panel/options_page.h"
#include "panel/target_plane_page.h"
#include "support/program.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QtTest>

using namespace quelm::format;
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

// The field holds its text with some of it selected and the cursor at its start, so that showing
// it has something to change.
void leaveSelected(QLineEdit *field)
{
    field->setSelection(1, 1);
    field->setCursorPosition(0);
    field->setSelection(0, 1);
}

bool shownReady(Program &p, QLineEdit *field)
{
    return p.main().focusWidget() == field && field->cursorPosition() == field->text().size() &&
           !field->hasSelectedText();
}

const QString magnificationPlace = "in \"Left Eye X\" (Magnification) on the page \"Eye Position\"";
const QString countPlace = "in \"# Dots Hor\" (Target Plane Composition) on the page \"Target Plane\"";
const QString squaresPlace = "in \"Show coordinate squares\" (Display) on the page \"Options\"";

} // namespace

class TestFieldPlace : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Every field whose text the program reads has a place of its own.
    void everyReadFieldHasItsOwnPlace()
    {
        Program p;
        QSet<QString> places;
        for (int i = 0; i < int(Ctl::Count); ++i) {
            auto *field = qobject_cast<QLineEdit *>(p.main().widgetControls().widget(Ctl(i)));
            if (!field) continue;
            const QString place = fieldPlace(field);
            QVERIFY2(place.contains(" on the page \""), qPrintable(QString::number(i) + ": " + place));
            QVERIFY2(!places.contains(place), qPrintable(place));
            places.insert(place);
        }
        QCOMPARE(places.size(), 34);
    }

    // The table of controls says where each control stands, and the pages stand so: every bound
    // widget with a caption is in the group box and on the page the table names, under its caption.
    void tableGivesEveryPlace()
    {
        Program p;
        int captioned = 0;
        for (int i = 0; i < int(Ctl::Count); ++i) {
            const QWidget *w = p.main().widgetControls().widget(Ctl(i));
            QVERIFY2(w, controlName(Ctl(i)));
            const QString table = QString::fromStdString(quelm::chain::fieldPlace(Ctl(i)));
            if (table.isEmpty()) continue;
            ++captioned;
            QCOMPARE(fieldPlace(w), table);
            if (auto *button = qobject_cast<const QAbstractButton *>(w))
                QCOMPARE(button->text(), QString::fromUtf8(controlEntry(Ctl(i)).caption));
        }
        // The 34 fields the chain reads and the 23 check boxes and radio buttons (two of them
        // hidden: the export's request and the circles).
        QCOMPARE(captioned, 34 + 23);
    }

    // The user's action on one page fails on a text of another.
    void failureOnAnotherPageShowsIt_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("page");
        QTest::newRow("magnification")
            << int(Ctl::MagLEX) << "x"
            << "'x' is not a valid number\n" + magnificationPlace << "Eye Position";
        QTest::newRow("count") << int(Ctl::targetPlaneNumX) << "1.5"
                               << "'1.5' is not a valid integer\n" + countPlace << "Target Plane";
    }
    void failureOnAnotherPageShowsIt()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, page);
        Program p;
        QLineEdit *e = edit(p, Ctl(field));
        // Failures of the program's own changes leave the page shown as it is.
        p.act([&] { setStoreText(p.c(), Ctl(field), text); });
        p.act([&] { p.c().setTicked(Ctl::ActivateMag, true); });
        QVERIFY(!p.reports.isEmpty());
        QCOMPARE(p.main().pages->currentWidget(), p.main().targetPlane);
        p.reports.clear();

        p.main().pages->setCurrentWidget(p.main().options);
        leaveSelected(e);
        p.main().eyePosition->SetScale->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(p.reports, QStringList{message});
        QCOMPARE(p.main().pages->tabText(p.main().pages->currentIndex()), page);
        QVERIFY(shownReady(p, e));
    }

    // What the user pastes into a field fails on that field; its text stays whole, and the next
    // key goes on after it.
    void pastedTextStaysReadyToMend()
    {
        Program p;
        QLineEdit *e = edit(p, Ctl::targetPlaneNumX);
        QGuiApplication::clipboard()->setText("abc");
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(p.reports, QStringList{"'abc' is not a valid integer\n" + countPlace});
        QVERIFY(shownReady(p, e));
        QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(e->text(), QString("ab"));
    }

    // A text of the settings file that fails at the start is reported with the file, the text and
    // where its field stands; the page shown at the start stays, and the field is not given the
    // focus.
    void failureAtTheStartLeavesThePage()
    {
        Program p("[options]\ndr_squares=1\nd_square_dist=1.5\n");
        QCOMPARE(p.reports,
                 QStringList{"The settings file '" + p.dir.filePath("quelm.ini") +
                             "' holds a value Quelm cannot read: '1.5' in \"Show coordinate squares\" "
                             "(Options)"});
        QCOMPARE(p.main().pages->currentWidget(), p.main().targetPlane);
        QVERIFY(p.main().focusWidget() != edit(p, Ctl::SquareDist));
    }

    // The export's dialog hands the focus back to the display when it closes; a failure of the
    // same repaint after it takes the user to the field all the same.
    void failureAfterTheExportDialogShowsTheField()
    {
        Program p;
        QLineEdit *e = edit(p, Ctl::MagLEX);
        p.act([&] { p.c().setTicked(Ctl::ActivateMag, true); });
        p.act([&] { setStoreText(p.c(), Ctl::MagLEX, "x"); });
        TFormMain &main = p.main();
        TFormDisplay *display = p.windows->display.get();
        main.show();
        display->show();
        display->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(display));
        p.reports.clear();
        const QString base = p.dir.filePath("out");
        main.exportPrompt = [&] {
            const FocusReturn back;
            return exportToFiles(base);
        };
        QTest::keyClick(display, Qt::Key_S);
        QCOMPARE(p.reports, QStringList{"'x' is not a valid number\n" + magnificationPlace});
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QCOMPARE(main.pages->currentWidget(), main.eyePosition);
        QTRY_COMPARE(QApplication::focusWidget(), e);
        QVERIFY(shownReady(p, e));
    }
};

QTEST_MAIN(TestFieldPlace)
#include "test_field_place.moc"
