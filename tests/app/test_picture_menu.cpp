// The picture menu of the two picture windows, on the right mouse button, the Menu key and
// Shift+F10: "Save Picture…" writes what the window shows, "Copy Picture" (also Ctrl+C) puts it on
// the clipboard, "Help" opens the help, "About Quelm…" tells the version and the settings file.
#include "app/about.h"
#include "app/help_window.h"
#include "desktop/bitmap_image.h"
#include "desktop/picture_file.h"
#include "support/program.h"

#include <QClipboard>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;
using namespace quelm::desktop;

namespace {

// Runs `open`, which may open a menu; `choose` runs while the menu is up (it is null when no menu
// opened), and must close it.
void withMenu(QWidget *window, const std::function<void()> &open, const std::function<void(QMenu *)> &choose)
{
    bool ran = false;
    QTimer::singleShot(0, window, [&] {
        ran = true;
        QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        choose(menu);
        // A failed check must not leave the menu's loop running.
        if (menu && menu->isVisible()) menu->close();
    });
    open();
    QTRY_VERIFY(ran);
}

// Opens a window's context menu as the given source would.
void contextMenu(QWidget *window, QContextMenuEvent::Reason reason,
                 const std::function<void(QMenu *)> &choose)
{
    withMenu(
        window,
        [&] {
            QContextMenuEvent event(reason, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
            QCoreApplication::sendEvent(window, &event);
        },
        choose);
}

// Shows the window and gives it the keyboard, as a user's click would.
bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

QStringList texts(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions()) out << a->text();
    return out;
}

// The menu's items, separators between them: the picture's own, the program's, the help.
const QStringList menuTexts{
    "Save Picture…",     "Copy Picture",          "", "Undo", "Redo",        "", "Open Settings…",
    "Save Settings As…", "Reset All to Defaults", "", "Help", "About Quelm…"};

// Clicks one item with a real mouse event rather than triggering its action. A failed check
// returns from this function only, so no click is sent and the calling test runs on to its own
// checks.
void click(QMenu *menu, const QString &item)
{
    QVERIFY(menu);
    // Equal lists are what make the index below valid: a position in menuTexts is used as a
    // position in the menu's actions, with "About Quelm…" at 2 because the separator takes 1.
    QCOMPARE(texts(menu), menuTexts);
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions()[menuTexts.indexOf(item)]).center());
}

// Every window that shows the help, with its title.
QList<QWidget *> helpWindows()
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == "Quelm Help") out << w;
    return out;
}

void clickSave(QMenu *menu)
{
    click(menu, "Save Picture…");
}

// Returns the width and height of the first element that has both as positive whole numbers. A
// file that cannot be opened or is malformed gives an empty size, which matches no real bitmap.
QSize svgSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&f);
    QSize size;
    // Reading goes on to the end after the size is found, so that a file cut off half-way still
    // shows up in hasError.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && size.isEmpty())
            size = QSize(xml.attributes().value("width").toInt(), xml.attributes().value("height").toInt());
    return xml.hasError() ? QSize() : size;
}

} // namespace

class TestPictureMenu : public QObject {
    Q_OBJECT
    QWidget *window(Program &p, const QString &which)
    {
        if (which == "display") return p.windows->display.get();
        return p.windows->eyes.get();
    }
    void setPrompt(Program &p, const QString &which, PicturePrompt prompt)
    {
        if (which == "display")
            p.windows->display->picturePrompt = std::move(prompt);
        else
            p.windows->eyes->picturePrompt = std::move(prompt);
    }
    const Bitmap &bitmap(Program &p, const QString &which)
    {
        return which == "display" ? p.main().displayBitmap : p.main().eyesBitmap;
    }

  private slots:
    void savesWhatTheWindowShows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        QTest::newRow("display, PNG") << "display"
                                      << "picture.png";
        QTest::newRow("display, SVG") << "display"
                                      << "picture.svg";
        QTest::newRow("eye view, PNG") << "eyes"
                                       << "picture.png";
        QTest::newRow("eye view, SVG") << "eyes"
                                       << "picture.svg";
    }
    void savesWhatTheWindowShows()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        Program p;
        const QString path = p.dir.filePath(name);
        int asked = 0;
        setPrompt(p, which, [&] {
            ++asked;
            return path;
        });
        p.reports.clear();
        contextMenu(window(p, which), QContextMenuEvent::Mouse, clickSave);
        QCOMPARE(asked, 1);
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        if (pictureFormatOf(name) == PictureFormat::Png)
            QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), imageOf(bitmap(p, which)));
        else
            QCOMPARE(svgSize(path), qSize(bitmap(p, which).size()));
    }

    // The Menu key and Shift+F10 open the menu over the picture, as the platform's request from the
    // keyboard does, wherever the mouse is; the arrow keys go through every entry, the separator
    // skipped, and round again; each entry shows its key.
    void keyboardOpensTheMenu_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("how");
        for (const char *which : {"display", "eyes"})
            for (const char *how : {"Menu key", "Shift+F10", "keyboard request"})
                QTest::addRow("%s, %s", which, how) << which << how;
    }
    void keyboardOpensTheMenu()
    {
        QFETCH(QString, which);
        QFETCH(QString, how);
        Program p;
        QWidget *w = window(p, which);
        QVERIFY(activate(w));
        QStringList walked;
        QPoint at;
        QKeySequence copyKey, helpKey;
        withMenu(
            w,
            [&] {
                if (how == "Menu key")
                    QTest::keyClick(w, Qt::Key_Menu);
                else if (how == "Shift+F10")
                    QTest::keyClick(w, Qt::Key_F10, Qt::ShiftModifier);
                else {
                    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(-500, -500),
                                            w->mapToGlobal(QPoint(-500, -500)));
                    QCoreApplication::sendEvent(w, &event);
                }
            },
            [&](QMenu *menu) {
                QVERIFY(menu);
                at = menu->pos();
                for (int i = 0; i < 10; ++i) {
                    QTest::keyClick(menu, Qt::Key_Down);
                    walked << (menu->activeAction() ? menu->activeAction()->text() : QString());
                }
                copyKey = menu->actions()[menuTexts.indexOf("Copy Picture")]->shortcut();
                helpKey = menu->actions()[menuTexts.indexOf("Help")]->shortcut();
                QTest::keyClick(menu, Qt::Key_Escape);
            });
        // Every entry in turn, the separators passed over, and round to the first again.
        QCOMPARE(walked, (QStringList{"Save Picture…", "Copy Picture", "Undo", "Redo", "Open Settings…",
                                      "Save Settings As…", "Reset All to Defaults", "Help", "About Quelm…",
                                      "Save Picture…"}));
        QCOMPARE(at, w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2)));
        QCOMPARE(copyKey, QKeySequence(Qt::CTRL | Qt::Key_C));
        QCOMPARE(helpKey, QKeySequence(Qt::Key_F1));
        QTRY_COMPARE(QApplication::activeWindow(), w);
    }

    // "Copy Picture" and Ctrl+C put the window's bitmap on the clipboard, pixel for pixel.
    void copiesWhatTheWindowShows_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("display, menu") << "display" << false;
        QTest::newRow("display, Ctrl+C") << "display" << true;
        QTest::newRow("eye view, menu") << "eyes" << false;
        QTest::newRow("eye view, Ctrl+C") << "eyes" << true;
    }
    void copiesWhatTheWindowShows()
    {
        QFETCH(QString, which);
        QFETCH(bool, byKey);
        Program p;
        QWidget *w = window(p, which);
        QVERIFY(activate(w));
        QGuiApplication::clipboard()->setText("before");
        p.reports.clear();
        if (byKey)
            QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier);
        else
            contextMenu(w, QContextMenuEvent::Mouse, [](QMenu *menu) { click(menu, "Copy Picture"); });
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        QVERIFY(!bitmap(p, which).isNull());
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                 imageOf(bitmap(p, which)));
    }

    // A clipboard that refuses the picture: one message, and the picture and the settings as they were.
    void refusingClipboardIsReported()
    {
        Program p;
        p.windows->eyes->pictureClipboard = [](const QImage &) { return false; };
        const Bitmap before = p.main().eyesBitmap;
        const QString version = qText(p.c(), Ctl::HorVer);
        p.reports.clear();
        contextMenu(p.windows->eyes.get(), QContextMenuEvent::Mouse,
                    [](QMenu *menu) { click(menu, "Copy Picture"); });
        QCOMPARE(p.reports, QStringList{"The picture could not be put on the clipboard."});
        QCOMPARE(p.main().eyesBitmap, before);
        QCOMPARE(qText(p.c(), Ctl::HorVer), version);
    }

    // "Help" opens the one help window, from either picture window.
    void helpFromTheMenu()
    {
        Program p;
        for (const QString which : {"display", "eyes"})
            contextMenu(window(p, which), QContextMenuEvent::Mouse, [](QMenu *menu) { click(menu, "Help"); });
        QCOMPARE(helpWindows().size(), 1);
        QCOMPARE(helpWindows().first(), static_cast<QWidget *>(p.main().helpWindow()));
        QVERIFY(p.reports.isEmpty());
    }

    void cancelWritesNothing()
    {
        Program p;
        p.windows->display->picturePrompt = [] { return QString(); };
        p.reports.clear();
        contextMenu(p.windows->display.get(), QContextMenuEvent::Mouse, clickSave);
        // The whole folder is listed, not just a picture's name, so a file of any kind left by the
        // cancelled save fails the test.
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(p.reports.isEmpty());
    }

    void failureIsReportedOnce()
    {
        Program p;
        // The folder "missing" is not created, so the picture cannot be opened for writing.
        const QString path = p.dir.filePath("missing/picture.png");
        p.windows->eyes->picturePrompt = [&] { return path; };
        p.reports.clear();
        contextMenu(p.windows->eyes.get(), QContextMenuEvent::Mouse, clickSave);
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains(path), qPrintable(p.reports.first()));
    }

    // "About Quelm…" names the version, the settings file in use and the one the program would
    // use where it cannot write beside itself, in full, and the Qt the program was built with.
    void aboutTellsVersionAndSettings_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("xdgConfigHome");
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("display") << "display" << QByteArray("/xdg/config") << QByteArray("/home/u")
                                 << "/xdg/config/Quelm/quelm.ini";
        QTest::newRow("eye view, no XDG_CONFIG_HOME")
            << "eyes" << QByteArray() << QByteArray("/home/u") << "/home/u/.config/Quelm/quelm.ini";
        QTest::newRow("no home folder")
            << "eyes" << QByteArray() << QByteArray() << "none (no home folder is set)";
    }
    void aboutTellsVersionAndSettings()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, xdgConfigHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, fallback);
        const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME"), savedHome = qgetenv("HOME");
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
        qputenv("HOME", home);
        Program p;
        QString title, text;
        setPrompt(p, which, [] { return QString(); });
        contextMenu(window(p, which), QContextMenuEvent::Mouse, [&](QMenu *menu) {
            // The box opens once the menu has closed.
            QTimer::singleShot(0, window(p, which), [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) return;
                title = box->windowTitle();
                text = box->text();
                box->accept();
            });
            click(menu, "About Quelm…");
        });
        qputenv("XDG_CONFIG_HOME", savedXdg);
        qputenv("HOME", savedHome);
        QCOMPARE(title, QString("About Quelm"));
        QCOMPARE(text.split('\n'),
                 (QStringList{"Quelm " QUELM_PROJECT_VERSION, "The geometry of binocular vision.", "",
                              "Settings file:", p.dir.filePath("quelm.ini"), "",
                              "When the folder beside the program cannot be written:", fallback, "",
                              "Built with Qt " QT_VERSION_STR}));
        QVERIFY(p.reports.isEmpty());
    }

    // The windows' icon is the program's own: two eyes, green and red, on a rounded black square.
    void iconIsTheProgramsOwn()
    {
        const QIcon icon = programIcon();
        QVERIFY(!icon.isNull());
        const QImage image = icon.pixmap(128).toImage().convertToFormat(QImage::Format_ARGB32);
        // The pixel positions below hold only for a picture of exactly this size.
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(qAlpha(image.pixel(1, 1)), 0);           // outside the rounded corner
        // qRgb has full alpha, so this and the following comparisons also require the pixel to be
        // opaque.
        QCOMPARE(image.pixel(64, 120), qRgb(0, 0, 0));    // the black square
        QCOMPARE(image.pixel(34, 68), qRgb(0, 128, 0));   // the left iris
        QCOMPARE(image.pixel(94, 68), qRgb(255, 0, 0));   // the right iris
        QCOMPARE(image.pixel(64, 22), qRgb(255, 255, 0)); // the fixation point
    }

    // The dialog adds the chosen type to a name typed without one, and leaves a typed type alone.
    void dialogAddsTheChosenType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("PNG chosen") << "pic"
                                    << "PNG image (*.png)"
                                    << "pic.png";
        QTest::newRow("SVG chosen") << "pic"
                                    << "SVG image (*.svg)"
                                    << "pic.svg";
        QTest::newRow("SVG typed, PNG chosen") << "pic.svg"
                                               << "PNG image (*.png)"
                                               << "pic.svg";
        QTest::newRow("other picture type typed") << "pic.jpg"
                                                  << "PNG image (*.png)"
                                                  << "pic.jpg";
        QTest::newRow("other picture type in capitals") << "pic.BMP"
                                                        << "SVG image (*.svg)"
                                                        << "pic.BMP";
        // Only a known picture type counts as typed: ".v2" is none, so "run.v2" becomes
        // "run.v2.png", while "pic.jpg" stays as it is even under the PNG filter.
        QTest::newRow("a dot in the name") << "run.v2"
                                           << "PNG image (*.png)"
                                           << "run.v2.png";
    }
    void dialogAddsTheChosenType()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QTemporaryDir dir;
        QWidget parent;
        const PicturePrompt prompt = pictureDialog(&parent);
        QStringList filters;
        // Queued before prompt() is called, since that call does not return until the dialog is
        // closed.
        QTimer::singleShot(0, &parent, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // The steps below drive Qt's own dialog widget; a platform dialog would not follow
            // them reliably.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            dialog->setDirectory(dir.path());
            dialog->selectNameFilter(filter);
            dialog->selectFile(dir.filePath(typed));
            // QFileDialog makes accept protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QCOMPARE(QFileInfo(prompt()).fileName(), saved);
        QCOMPARE(filters, (QStringList{"PNG image (*.png)", "SVG image (*.svg)"}));
    }
};

QTEST_MAIN(TestPictureMenu)
#include "test_picture_menu.moc"
