// "Save Picture…" on the right mouse button of the two picture windows writes what the window
// shows; the menu opens for the mouse only.
#include "render/picture_file.h"
#include "support/program.h"

#include <QFileDialog>
#include <QMenu>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Opens a window's context menu as the given source would; `choose` runs while the menu is up
// (it is null when no menu opened).
void contextMenu(QWidget *window, QContextMenuEvent::Reason reason,
                 const std::function<void(QMenu *)> &choose)
{
    // Set by the queued callback, so the wait at the end covers both cases: a menu that keeps
    // sendEvent busy in a loop of its own, and a sendEvent that comes straight back.
    bool ran = false;
    // Queued before the event is sent: a menu that runs its own loop does not return until it
    // closes, so whatever clicks it must already be waiting in the event queue.
    QTimer::singleShot(0, window, [&] {
        ran = true;
        // With no popup up, activePopupWidget is null and the cast passes the null on; a popup
        // that is no QMenu becomes null as well.
        choose(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    });
    QContextMenuEvent event(reason, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(window, &event);
    while (!ran) QCoreApplication::processEvents();
}

QStringList texts(QMenu *menu)
{
    // Kept in the menu's order, so comparing with a whole list also catches an extra entry.
    QStringList out;
    for (QAction *a : menu->actions()) out << a->text();
    return out;
}

// Serves as `choose`. A failed check returns from this helper and not from the test, so with no
// menu the failure is recorded and nothing is clicked.
void clickSave(QMenu *menu)
{
    QVERIFY(menu);
    QCOMPARE(texts(menu), QStringList{"Save Picture…"});
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
}

// The integer width and height of the root element: once size is non-empty, later elements are
// passed over. An extent such as "600px" converts to 0 and leaves it empty. A file that does not
// open gives an invalid size.
QSize svgSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&f);
    QSize size;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && size.isEmpty())
            size = QSize(xml.attributes().value("width").toInt(), xml.attributes().value("height").toInt());
    // The loop went through the whole document, so malformed XML after the root voids the size
    // too.
    return xml.hasError() ? QSize() : size;
}

} // namespace

// Tests that start a Program put a lambda into picturePrompt in place of the file dialog; the last
// test does the reverse and drives the real pictureDialog without a Program.
class TestPictureMenu : public QObject {
    Q_OBJECT
    QWidget *window(Program &p, const QString &which)
    {
        // "display" picks the display and every other text the eye view; the two helpers below
        // follow the same rule.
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
    // Refers to the form's own bitmap, so it must not outlive p.
    const QImage &bitmap(Program &p, const QString &which)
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
        // Drops what the start-up may have reported, so the checks below see the save alone.
        p.reports.clear();
        contextMenu(window(p, which), QContextMenuEvent::Mouse, clickSave);
        QCOMPARE(asked, 1);
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        // A PNG can be compared pixel by pixel, after conversion because images of different
        // formats compare unequal. An SVG holds shapes, so its declared size is compared instead.
        if (pictureFormatOf(name) == PictureFormat::Png)
            QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), bitmap(p, which));
        else
            QCOMPARE(svgSize(path), bitmap(p, which).size());
    }

    // The context-menu key or any other keyboard route opens nothing: no key gains a meaning.
    void keyboardOpensNoMenu_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("display") << "display";
        QTest::newRow("eye view") << "eyes";
    }
    void keyboardOpensNoMenu()
    {
        QFETCH(QString, which);
        Program p;
        int asked = 0;
        setPrompt(p, which, [&] {
            ++asked;
            return QString();
        });
        // Tested for null and no more; the menu may be gone by then.
        QMenu *seen = nullptr;
        contextMenu(window(p, which), QContextMenuEvent::Keyboard, [&](QMenu *m) {
            seen = m;
            // A menu that did open has to be closed, or its own loop would hold the test instead
            // of letting it fail.
            if (m) m->close();
        });
        QVERIFY(!seen);
        QCOMPARE(asked, 0);
    }

    // An empty name is the answer of a cancelled prompt: it must lead to neither a file nor a
    // report.
    void cancelWritesNothing()
    {
        Program p;
        p.windows->display->picturePrompt = [] { return QString(); };
        p.reports.clear();
        contextMenu(p.windows->display.get(), QContextMenuEvent::Mouse, clickSave);
        QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(p.reports.isEmpty());
    }

    void failureIsReportedOnce()
    {
        Program p;
        // The folder "missing" is not made, so the file cannot be created, and the one report has
        // to name the path.
        const QString path = p.dir.filePath("missing/picture.png");
        p.windows->eyes->picturePrompt = [&] { return path; };
        p.reports.clear();
        contextMenu(p.windows->eyes.get(), QContextMenuEvent::Mouse, clickSave);
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains(path), qPrintable(p.reports.first()));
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
        // An ending that names another picture type is kept although neither filter offers it; the
        // next row shows that capitals make no difference.
        QTest::newRow("other picture type typed") << "pic.jpg"
                                                  << "PNG image (*.png)"
                                                  << "pic.jpg";
        QTest::newRow("other picture type in capitals") << "pic.BMP"
                                                        << "SVG image (*.svg)"
                                                        << "pic.BMP";
        // "v2" is no picture type, so it counts as part of the name and ".png" goes after it.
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
        // Queued before prompt() is called below, which does not return until this callback has
        // accepted the dialog.
        QTimer::singleShot(0, &parent, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // Asks for Qt's own widget dialog, which the calls below can operate directly.
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            // The folder is new and empty, so no existing file can bring up a question about
            // overwriting.
            dialog->setDirectory(dir.path());
            dialog->selectNameFilter(filter);
            dialog->selectFile(dir.filePath(typed));
            // QFileDialog makes accept protected, but it is still a slot and can be invoked by
            // name.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // This call must come before the check of the filters, which are filled in while the
        // dialog is up.
        QCOMPARE(QFileInfo(prompt()).fileName(), saved);
        QCOMPARE(filters, (QStringList{"PNG image (*.png)", "SVG image (*.svg)"}));
    }
};

QTEST_MAIN(TestPictureMenu)
#include "test_picture_menu.moc"
