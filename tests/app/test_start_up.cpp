// The start-up as the user meets it: a close request that comes before the settings are applied
// must not write the form's values over them, and is carried out once the program runs.
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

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
    void closeRequestDuringStartUp()
    {
        QStringList reports;
        const guard::Reporter previous = guard::setReporter([&](const QString &m) { reports << m; });
        auto restore = qScopeGuard([&] { guard::setReporter(previous); });
        QTemporaryDir dir;
        const QString path = dir.filePath("quelm.ini");
        const QByteArray stored = "[eye_position]\nHV=15\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(stored);
        }

        // Runs in the first events the start-up lets through, when the windows are just shown.
        bool requested = false;
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->windowTitle() == QLatin1String("Quelm") && w->isVisible()) {
                    requested = true;
                    w->close();
                }
        });
        std::unique_ptr<Windows> windows = startUp(StartOptions{true, path});
        QVERIFY(requested);
        QCOMPARE(readAll(path), stored);
        QVERIFY(windows->main->isVisible());

        QTRY_VERIFY(!windows->main->isVisible());
        const QList<QByteArray> lines = readAll(path).split('\n');
        QVERIFY(lines.contains("HV=15"));
        QVERIFY(lines.contains("plane_num_x=11"));
        QCOMPARE(reports, QStringList());
    }
};

QTEST_MAIN(TestStartUp)
#include "test_start_up.moc"
