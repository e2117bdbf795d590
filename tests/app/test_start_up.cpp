// The start-up as the user meets it: it holds up nothing, and a close request that comes before
// the settings are applied must not write the form's values over them.
#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

using namespace quelm::format;
using namespace quelm::model;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::panel;
using namespace quelm::app;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestStartUp : public QObject {
    Q_OBJECT
  private slots:
    // Nothing waits for window frames: the start-up places the windows and returns without
    // letting a single event through (so a start without a window manager is not held up).
    void startUpLetsNoEventThrough()
    {
        QTemporaryDir dir;
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        std::unique_ptr<Windows> windows = startUp(StartOptions{true, dir.filePath("quelm.ini")});
        QVERIFY(!ran);
        const QRect main = windows->main->frameGeometry();
        QCOMPARE(windows->display->frameGeometry().topLeft(), QPoint(main.right() + 1 + 4, main.top()));
        QCOMPARE(windows->eyes->frameGeometry().top(), main.bottom() + 1 + 4);
        QTRY_VERIFY(ran);
    }

    // The box of a settings error opens over windows already in their places.
    void settingsErrorShownOverPlacedWindows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("quelm.ini");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[target_plane]\nplane_num_x=abc\n");
        }
        QRect main, display, eyes;
        int reported = 0;
        const guard::Reporter previous = guard::setReporter([&](const QString &) {
            ++reported;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible()) continue;
                if (w->windowTitle() == QLatin1String("Quelm")) main = w->frameGeometry();
                if (w->windowTitle() == QLatin1String("The Geometry is Out There"))
                    display = w->frameGeometry();
                if (w->windowTitle() == QLatin1String("Eye Spy")) eyes = w->frameGeometry();
            }
        });
        auto restore = qScopeGuard([&] { guard::setReporter(previous); });
        std::unique_ptr<Windows> windows = startUp(StartOptions{true, path});
        QCOMPARE(reported, 1);
        QCOMPARE(display.topLeft(), QPoint(main.right() + 1 + 4, main.top()));
        QCOMPARE(eyes.top(), main.bottom() + 1 + 4);
    }

    // A close request that comes while the start-up shows an error of the settings (the box runs
    // its own event loop) must not write the form's values over the user's settings, and is
    // carried out once the program runs.
    void closeRequestDuringStartUp()
    {
        QStringList reports;
        bool requested = false;
        const guard::Reporter previous = guard::setReporter([&](const QString &m) {
            reports << m;
            // What the error box's own event loop lets through.
            QTRY_VERIFY(requested);
        });
        auto restore = qScopeGuard([&] { guard::setReporter(previous); });
        QTemporaryDir dir;
        const QString path = dir.filePath("quelm.ini");
        const QByteArray stored = "[eye_position]\nHV=15\n[target_plane]\nplane_num_x=abc\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(stored);
        }

        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->windowTitle() == QLatin1String("Quelm") && w->isVisible()) {
                    requested = true;
                    w->close();
                }
        });
        std::unique_ptr<Windows> windows = startUp(StartOptions{true, path});
        QVERIFY(requested);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(readAll(path), stored);
        QVERIFY(windows->main->isVisible());

        QTRY_VERIFY(!windows->main->isVisible());
        const QList<QByteArray> lines = readAll(path).split('\n');
        QVERIFY(lines.contains("HV=15"));
        QVERIFY(lines.contains("plane_num_x=abc"));
        QVERIFY(lines.contains("plane_num_y=11"));
        QCOMPARE(reports.size(), 1);
    }
};

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
