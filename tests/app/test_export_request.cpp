// The data export as the user asks for it: the key in the display window, the save dialog (put
// in place by the test), and the two files that one repaint writes.
#include "support/file_size_limit.h"
#include "support/program.h"

#include <QLocale>
#include <QRegularExpression>
#include <QtTest>
#include <optional>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The save dialog: counts the questions and gives the test's answer.
struct Dialog {
    int asked = 0;
    std::optional<QString> answer;
    void install(Program &p)
    {
        p.main().exportPrompt = [this]() {
            ++asked;
            return answer;
        };
    }
};

QWidget *display(Program &p)
{
    return p.windows->display.get();
}

// Four numbers in the export format, separated by two, three and three blanks.
const QRegularExpression rowShape(R"(^-?\d*\.\d{3}  -?\d*\.\d{3}   -?\d*\.\d{3}   -?\d*\.\d{3}$)");

QStringList rows(const QByteArray &bytes)
{
    QStringList out = QString::fromUtf8(bytes).split("\r\n");
    if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

} // namespace

class TestExportRequest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void keyRequestsTheExport_data()
    {
        QTest::addColumn<bool>("inDisplay");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("exported");
        QTest::newRow("s in the display") << true << "s" << true;
        QTest::newRow("S in the display") << true << "S" << true;
        QTest::newRow("a in the display") << true << "a" << false;
        QTest::newRow("blank in the display") << true << " " << false;
        QTest::newRow("s in the control window") << false << "s" << false;
    }
    void keyRequestsTheExport()
    {
        QFETCH(bool, inDisplay);
        QFETCH(QString, typed);
        QFETCH(bool, exported);
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClicks(inDisplay ? display(p) : &p.main(), typed);
        QCOMPARE(dialog.asked, exported ? 1 : 0);
        QCOMPARE(QFile::exists(out.filePath("run.pla")), exported);
        QCOMPARE(QFile::exists(out.filePath("run.epi")), exported);
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QCOMPARE(p.reports, QStringList());
    }

    void cancelWritesNothing()
    {
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        dialog.install(p);
        const unsigned long before = p.state().displayRepaints;
        QTest::keyClick(display(p), 's');
        QCOMPARE(dialog.asked, 1);
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList());
        // The repaint goes on as an ordinary one.
        QCOMPARE(p.state().displayRepaints, before + 1);
        // Nothing is left pending for the next repaint.
        p.act([&] { p.main().FullRefresh(); });
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(p.reports, QStringList());
    }

    void extensionIsAppended_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("files");
        QTest::newRow("data") << "data" << QStringList{"data.epi", "data.pla"};
        QTest::newRow("data.txt") << "data.txt" << QStringList{"data.txt.epi", "data.txt.pla"};
    }
    void extensionIsAppended()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, files);
        Program p;
        QTemporaryDir out;
        Dialog dialog;
        dialog.answer = out.filePath(name);
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(QDir(out.path()).entryList(QDir::Files, QDir::Name), files);
        QCOMPARE(p.reports, QStringList());
    }

    // At the defaults the plane has 11 × 11 dots: one row each, every row ended by CR LF.
    void rowsAtTheDefaultsReplaceEarlierFiles()
    {
        Program p;
        QTemporaryDir out;
        writeAll(out.filePath("run.pla"), "old\r\n");
        writeAll(out.filePath("run.epi"), "old\r\n");
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(p.reports, QStringList());
        const QByteArray pla = readAll(out.filePath("run.pla"));
        QVERIFY(pla.endsWith("\r\n"));
        QCOMPARE(pla.count("\r\n"), 121);
        QCOMPARE(pla.count('\n'), 121);
        for (const QString &row : rows(pla)) QVERIFY2(rowShape.match(row).hasMatch(), qPrintable(row));
        const QByteArray epi = readAll(out.filePath("run.epi"));
        QVERIFY(!epi.isEmpty() && !epi.contains("old"));
        QCOMPARE(epi.count("\r\n"), epi.count('\n'));
        for (const QString &row : rows(epi)) QVERIFY2(rowShape.match(row).hasMatch(), qPrintable(row));
    }

    void withoutThePlaneThePlaFileIsEmpty()
    {
        Program p;
        QTemporaryDir out;
        p.act([&] { p.c().setTicked(Ctl::ShowPlane, false); });
        p.act([&] { p.c().setTicked(Ctl::ShowPlaneDisp, false); });
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QVERIFY(QFileInfo::exists(out.filePath("run.pla")));
        QCOMPARE(QFileInfo(out.filePath("run.pla")).size(), 0);
        QCOMPARE(p.reports, QStringList());
    }

    // Plane (11, 0, 0), 10 × 10 dots, all angles 0, Fick, a 600 × 500 bitmap at scale 5.
    void firstPlaneRow()
    {
        Program p;
        QTemporaryDir out;
        p.act([&] { p.c().setText(Ctl::targetPlaneNumX, "10"); });
        p.act([&] { p.c().setText(Ctl::targetPlaneNumY, "10"); });
        p.act([&] { p.c().setTicked(Ctl::UseFick, true); });
        display(p)->resize(600, 500);
        Dialog dialog;
        dialog.answer = out.filePath("run");
        dialog.install(p);
        QTest::keyClick(display(p), 's');
        QCOMPARE(p.main().displayBitmap.size(), QSize(600, 500));
        const QStringList pla = rows(readAll(out.filePath("run.pla")));
        QCOMPARE(pla.size(), 100);
        QCOMPARE(pla.first(), QString("-7.776  24.264   -37.694   19.782"));
        QCOMPARE(p.reports, QStringList());
    }

    // Both files are attempted and the request ends either way; an earlier file of that name is
    // not damaged.
    void unwritableFileIsReported_data()
    {
        QTest::addColumn<bool>("folderIsAFile");
        QTest::newRow("folder is a file") << true;
        QTest::newRow("disk full") << false;
    }
    void unwritableFileIsReported()
    {
        QFETCH(bool, folderIsAFile);
        Program p;
        QTemporaryDir out;
        const QByteArray earlier = "old\r\n";
        QString base;
        if (folderIsAFile) {
            writeAll(out.filePath("blocker"), earlier);
            base = out.filePath("blocker/run");
        } else {
            base = out.filePath("run");
            writeAll(base + ".pla", earlier);
            writeAll(base + ".epi", earlier);
        }
        Dialog dialog;
        dialog.answer = base;
        dialog.install(p);
        {
            std::optional<FileSizeLimit> limit;
            if (!folderIsAFile) limit.emplace(64);
            QTest::keyClick(display(p), 's');
        }
        QVERIFY(!p.c().ticked(Ctl::WriteFile));
        QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
        QCOMPARE(p.reports.size(), 1);
        QVERIFY2(p.reports.first().contains(base + ".pla"), qPrintable(p.reports.first()));
        QVERIFY2(p.reports.first().contains(base + ".epi"), qPrintable(p.reports.first()));
        if (folderIsAFile) {
            QCOMPARE(readAll(out.filePath("blocker")), earlier);
        } else {
            QCOMPARE(readAll(base + ".pla"), earlier);
            QCOMPARE(readAll(base + ".epi"), earlier);
        }
        p.act([&] { p.main().FullRefresh(); });
        QCOMPARE(dialog.asked, 1);
    }
};

QTEST_MAIN(TestExportRequest)
#include "test_export_request.moc"
