// The entries beside the pages: Open Settings…, Save Settings As…, Reset All to Defaults, Undo and
// Redo, in both picture windows' menu and with their shortcuts; the user's steps that Undo takes
// back, one at a time.
#include "app/window_frame.h"
#include "chain/settings_applier.h"
#include "format/settings_document.h"
#include "panel/eye_position_page.h"
#include "panel/options_page.h"
#include "panel/target_plane_page.h"
#include "support/program.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

using namespace quelm::format;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

using Snapshot = ControlStore::Snapshot;

QWidget *pictureWindow(Program &p, const QString &which)
{
    if (which == "display") return p.windows->display.get();
    return p.windows->eyes.get();
}

// Opens a window's context menu with the mouse and clicks ITEM in it.
void choose(QWidget *window, const QString &item)
{
    bool ran = false;
    QTimer::singleShot(0, window, [&] {
        ran = true;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *a : menu->actions())
            if (a->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        menu->close();
        QFAIL(qPrintable("no entry " + item));
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(window, &event);
    while (!ran) QCoreApplication::processEvents();
}

QString writeFile(Program &p, const QString &name, const QByteArray &bytes)
{
    const QString path = p.dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// The values a first start without a settings file shows.
Snapshot firstStart()
{
    Program fresh;
    return fresh.c().snapshot();
}

// The control window shown and active, for the keys and the focus.
void activate(Program &p)
{
    p.main().show();
    p.main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&p.main()));
}

} // namespace

class TestProgramEntries : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Both menus: Reset All asks and resets, Undo takes it back; the shortcuts are shown.
    void bothMenusOfferTheEntries_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("display") << "display";
        QTest::newRow("eye view") << "eyes";
    }
    void bothMenusOfferTheEntries()
    {
        QFETCH(QString, which);
        Program p("[eye_position]\nHV=20\n");
        const Snapshot loaded = p.c().snapshot();
        int asked = 0;
        p.main().resetQuestion = [&] { return ++asked, true; };
        choose(pictureWindow(p, which), "Reset All to Defaults");
        QCOMPARE(asked, 1);
        QCOMPARE(p.c().position(Ctl::HVScroll), 0);
        QVERIFY(p.c().snapshot() == firstStart());
        choose(pictureWindow(p, which), "Undo");
        QVERIFY(p.c().snapshot() == loaded);
        choose(pictureWindow(p, which), "Redo");
        QCOMPARE(p.c().position(Ctl::HVScroll), 0);
        QVERIFY(p.reports.isEmpty());
        const QList<QAction *> entries = p.main().programEntries();
        QCOMPARE(entries[0]->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(entries[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        for (QAction *a : entries) QVERIFY(pictureWindow(p, which)->actions().contains(a));
    }

    // A preset replaces every setting: what the file holds is set, the rest goes to its default;
    // the file's window places are not taken, and the pictures are drawn once.
    void openSettingsAppliesAPreset()
    {
        Program p("[eye_position]\nVV=30\n");
        QCOMPARE(p.c().position(Ctl::VVScroll), 30);
        const QRect mainPlace = outerRect(p.main());
        const QSize display = p.windows->display->size();
        const QString preset =
            writeFile(p, "lecture.ini",
                      "[screen layout]\nmain_top=300\nmain_left=500\ndisplay_width=300\ndisplay_height=250\n"
                      "[eye_position]\nHV=-10\n[options]\ndr_squares=1\n");
        p.main().openSettingsDialog = [&] { return preset; };
        const unsigned long repaints = p.state().displayRepaints;
        choose(p.windows->display.get(), "Open Settings…");
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join("\n")));
        QCOMPARE(p.c().position(Ctl::HVScroll), -10);
        QCOMPARE(qText(p.c(), Ctl::HorVer), QString("-05.0"));
        QVERIFY(p.c().ticked(Ctl::DrSquares));
        QCOMPARE(p.c().position(Ctl::VVScroll), 0);
        QCOMPARE(p.state().displayRepaints, repaints + 1);
        QCOMPARE(outerRect(p.main()), mainPlace);
        QCOMPARE(p.windows->display->size(), display);
        // One step.
        QVERIFY(p.main().Undo());
        QCOMPARE(p.c().position(Ctl::VVScroll), 30);
        QCOMPARE(p.c().position(Ctl::HVScroll), 0);
    }

    // A file that is not read, or holds no settings: a message naming it, and nothing changed.
    void badPresetChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no settings in it") << "text";
        QTest::newRow("UTF-16") << "utf16";
        QTest::newRow("a named pipe") << "fifo";
        QTest::newRow("missing") << "missing";
        QTest::newRow("a folder") << "folder";
    }
    void badPresetChangesNothing()
    {
        QFETCH(QString, kind);
        Program p("[eye_position]\nVV=30\n");
        QString path = p.dir.filePath("preset.ini");
        if (kind == "text") writeFile(p, "preset.ini", "Dear students,\nthe lecture is at ten.\n");
        if (kind == "utf16") {
            QByteArray wide("\xFF\xFE", 2);
            for (char ch : QByteArray("[eye_position]\nHV=4\n"))
                wide += QByteArray(1, ch) + QByteArray(1, '\0');
            writeFile(p, "preset.ini", wide);
        }
        if (kind == "fifo") QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == "folder") QVERIFY(QDir(p.dir.path()).mkdir("preset.ini"));
        p.main().openSettingsDialog = [&] { return path; };
        const Snapshot before = p.c().snapshot();
        const unsigned long repaints = p.state().displayRepaints;
        p.reports.clear();
        choose(p.windows->eyes.get(), "Open Settings…");
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports[0].contains(path), qPrintable(p.reports[0]));
        QVERIFY(p.c().snapshot() == before);
        QCOMPARE(p.state().displayRepaints, repaints);
        QVERIFY(!p.main().Undo());
    }

    // A failing value inside a preset is reported once, after the drawing, as at start.
    void failingValueReportedOnce()
    {
        Program p;
        const QString preset = writeFile(p, "preset.ini", "[target_plane]\nplane_num_x=abc\nplane_num_y=x\n");
        p.main().openSettingsDialog = [&] { return preset; };
        p.reports.clear();
        choose(p.windows->display.get(), "Open Settings…");
        QCOMPARE(p.reports,
                 QStringList{"The settings file '" + preset +
                             "' holds a value Quelm cannot read: 'abc' in \"# Dots Hor\" (Target Plane)"});
        QCOMPARE(qText(p.c(), Ctl::targetPlaneNumY), QString("x"));
    }

    // What Save Settings As… writes opens to the same settings, and holds the windows' places;
    // the program's own file is left for the close.
    void savedSettingsOpenTheSame()
    {
        Program p;
        p.act([&] {
            p.c().setPosition(Ctl::HVScroll, 12);
            p.c().setTicked(Ctl::DrSquares, true);
            setStoreText(p.c(), Ctl::targetPlaneWidth, "7");
        });
        const Snapshot saved = p.c().snapshot();
        const QString path = p.dir.filePath("saved.ini");
        p.main().saveSettingsDialog = [&] { return path; };
        choose(p.windows->display.get(), "Save Settings As…");
        QVERIFY(p.reports.isEmpty());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const SettingsDocument document(f.readAll().toStdString());
        QCOMPARE(document.value("screen layout", "main_top"), std::to_string(outerRect(p.main()).y()));
        QVERIFY(!QFile::exists(p.dir.filePath("quelm.ini")));
        p.main().resetQuestion = [] { return true; };
        p.act([&] { p.main().ResetAll(); });
        QVERIFY(p.c().snapshot() != saved);
        p.main().openSettingsDialog = [&] { return path; };
        p.act([&] { p.main().OpenSettings(); });
        QVERIFY(p.c().snapshot() == saved);
    }

    // Reset All asks first; "No" leaves everything, cancelled dialogs too.
    void cancelledChangesNothing_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("reset, no") << "Reset All to Defaults";
        QTest::newRow("open, cancelled") << "Open Settings…";
        QTest::newRow("save, cancelled") << "Save Settings As…";
    }
    void cancelledChangesNothing()
    {
        QFETCH(QString, entry);
        Program p("[eye_position]\nVV=30\n");
        int asked = 0;
        p.main().resetQuestion = [&] { return ++asked, false; };
        p.main().openSettingsDialog = [&] { return ++asked, QString(); };
        p.main().saveSettingsDialog = [&] { return ++asked, QString(); };
        const Snapshot before = p.c().snapshot();
        const QStringList files = QDir(p.dir.path()).entryList(QDir::Files);
        choose(p.windows->display.get(), entry);
        QCOMPARE(asked, 1);
        QVERIFY(p.c().snapshot() == before);
        QVERIFY(p.reports.isEmpty());
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), files);
    }

    // The user's steps in the control window: a key on a bar, an edit's text from the focus to
    // Enter, a tick by the mouse; each undone by Ctrl+Z whole, and redone by Ctrl+Shift+Z.
    void userStepsUndoneOneByOne()
    {
        Program p;
        activate(p);
        TFormMain &main = p.main();
        EyePositionPage &eyes = *main.eyePosition;
        main.pages->setCurrentWidget(&eyes);
        const Snapshot start = p.c().snapshot();

        eyes.HVScroll->setFocus(Qt::TabFocusReason);
        QTest::keyClick(eyes.HVScroll, Qt::Key_Right);
        QCOMPARE(qText(p.c(), Ctl::HorVer), QString("00.5"));
        const Snapshot afterBar = p.c().snapshot();

        main.pages->setCurrentWidget(main.targetPlane);
        QLineEdit *width = main.targetPlane->targetPlaneWidth;
        width->setFocus(Qt::TabFocusReason);
        width->selectAll();
        QTest::keyClicks(width, "12");
        QTest::keyClick(width, Qt::Key_Return);
        QCOMPARE(qText(p.c(), Ctl::targetPlaneWidth), QString("12"));
        const Snapshot afterEdit = p.c().snapshot();

        main.pages->setCurrentWidget(main.options);
        QTest::mouseClick(main.options->DrSquares, Qt::LeftButton);
        QVERIFY(p.c().ticked(Ctl::DrSquares));
        const Snapshot afterTick = p.c().snapshot();

        QWidget *keys = main.options->DrSquares;
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.c().snapshot() == afterEdit);
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.c().snapshot() == afterBar);
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.c().snapshot() == start);
        // Past the first step: nothing.
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(p.c().snapshot() == start);
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.c().snapshot() == afterBar);
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.c().snapshot() == afterTick);
        // Nothing undone: nothing.
        QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(p.c().snapshot() == afterTick);
        QVERIFY(p.reports.isEmpty());
    }

    // In an edit with the focus, Ctrl+Z is the edit's own: its text goes back, the steps stay.
    void anEditUndoesItsOwnText()
    {
        Program p;
        activate(p);
        EyePositionPage &eyes = *p.main().eyePosition;
        p.main().pages->setCurrentWidget(&eyes);
        eyes.HVScroll->setFocus(Qt::TabFocusReason);
        QTest::keyClick(eyes.HVScroll, Qt::Key_Right);
        p.main().pages->setCurrentWidget(p.main().targetPlane);
        QLineEdit *width = p.main().targetPlane->targetPlaneWidth;
        width->setFocus(Qt::TabFocusReason);
        width->setCursorPosition(width->text().size());
        const QString text = width->text();
        QTest::keyClicks(width, "5");
        QCOMPARE(width->text(), text + "5");
        QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(width->text(), text);
        QCOMPARE(qText(p.c(), Ctl::targetPlaneWidth), text);
        QCOMPARE(qText(p.c(), Ctl::HorVer), QString("00.5"));
    }
};

QTEST_MAIN(TestProgramEntries)
#include "test_program_entries.moc"
