// Files the program writes, when writing them fails: the export into a folder without write
// access, under a name that cannot be a file, or onto a full disk, and the settings file at the
// end of the program. Each failure is reported naming the file, and a file of that name from
// before is left whole. Texts with line breaks cannot turn into lines of the settings file.
#include "app/export_dialog.h"
#include "support/as_user.h"
#include "support/program.h"
#include "support/small_disk.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>
#include <sys/stat.h>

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
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

const QFile::Permissions readOnlyFolder = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
const QFile::Permissions openFolder = readOnlyFolder | QFile::WriteOwner;

// The save dialog answers with `base`; the key in the display window asks for the export.
void exportTo(Program &p, const QString &base)
{
    p.main().exportPrompt = [base] { return exportToFiles(base); };
    QTest::keyClick(p.windows->display.get(), 's');
}

void checkReportNames(Program &p, const QStringList &files)
{
    QCOMPARE(p.reports.size(), 1);
    for (const QString &f : files) QVERIFY2(p.reports.first().contains(f), qPrintable(p.reports.first()));
}

void checkExportEnded(Program &p)
{
    QVERIFY(!p.c().ticked(Ctl::WriteFile));
    QVERIFY(!p.state().paintingLines && !p.state().paintingEyes);
}

const QByteArray earlierRows = "1.000  2.000   3.000   4.000\r\n";
const QByteArray earlierSettings = "[screen layout]\nmain_top=120\n\n[kept]\nnote=mine\n";

} // namespace

class TestFileSafety : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void exportIntoAFolderWithoutWriteAccess()
    {
        Program p;
        QTemporaryDir top;
        QFile::setPermissions(top.path(), openFolder | QFile::WriteOther);
        const QString folder = top.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        const QString base = folder + "/run";
        QVERIFY(writeAll(base + ".pla", earlierRows));
        QVERIFY(writeAll(base + ".epi", earlierRows));
        QFile::setPermissions(folder, readOnlyFolder);
        auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, openFolder); });
        {
            const AsUser other;
            if (!other.switched()) QSKIP("needs root to act as another user");
            exportTo(p, base);
        }
        checkExportEnded(p);
        checkReportNames(p, {base + ".pla", base + ".epi"});
        QCOMPARE(readAll(base + ".pla"), earlierRows);
        QCOMPARE(readAll(base + ".epi"), earlierRows);
        QCOMPARE(entries(folder), (QStringList{"run.epi", "run.pla"}));
    }

    void exportToANameThatCannotBeAFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("failing");
        QTest::newRow("missing folder") << "missing/run" << QStringList{"missing/run.pla", "missing/run.epi"};
        const QString tooLong(300, 'n');
        QTest::newRow("name too long") << tooLong << QStringList{tooLong + ".pla", tooLong + ".epi"};
        QTest::newRow("name of a folder") << "taken" << QStringList{"taken.pla"};
    }
    void exportToANameThatCannotBeAFile()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, failing);
        Program p;
        QTemporaryDir out;
        // "taken.pla" is a folder; the other file of that export is written.
        QVERIFY(QDir(out.path()).mkdir("taken.pla"));
        const QStringList before = entries(out.path());
        exportTo(p, out.filePath(name));
        checkExportEnded(p);
        QStringList paths;
        for (const QString &f : failing) paths << out.filePath(f);
        checkReportNames(p, paths);
        QVERIFY(QFileInfo(out.filePath("taken.pla")).isDir());
        QStringList after = before;
        if (name == "taken") after = QStringList{"taken.epi", "taken.pla"};
        QCOMPARE(entries(out.path()), after);
        if (name == "taken") QVERIFY(QFileInfo(out.filePath("taken.epi")).size() > 0);
    }

    void exportOntoAFullDisk()
    {
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("no right to mount a small file system here");
        Program p;
        const QString base = disk.filePath("run");
        QVERIFY(writeAll(base + ".pla", earlierRows));
        QVERIFY(writeAll(base + ".epi", earlierRows));
        disk.fill();
        exportTo(p, base);
        checkExportEnded(p);
        checkReportNames(p, {base + ".pla", base + ".epi"});
        QCOMPARE(readAll(base + ".pla"), earlierRows);
        QCOMPARE(readAll(base + ".epi"), earlierRows);
        QCOMPARE(entries(disk.filePath(".")), (QStringList{".filler", "run.epi", "run.pla"}));

        // With room again the same export goes through: one row per dot of the 11 × 11 plane.
        disk.makeRoom();
        exportTo(p, base);
        QCOMPARE(p.reports.size(), 1);
        QCOMPARE(readAll(base + ".pla").count("\r\n"), 121);
    }

    // 40,000 rows are written in blocks as they are formatted; the disk fills during the ".pla"
    // file, which stays as it was, while the small ".epi" file is written.
    void streamedExportFillsTheDisk()
    {
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("no right to mount a small file system here");
        Program p("[target_plane]\nplane_num_x=200\nplane_num_y=200\n");
        QVERIFY2(p.reports.isEmpty(), qPrintable(p.reports.join('\n')));
        const QString base = disk.filePath("run");
        QVERIFY(writeAll(base + ".pla", earlierRows));
        exportTo(p, base);
        checkExportEnded(p);
        checkReportNames(p, {base + ".pla"});
        QVERIFY2(!p.reports.first().contains(base + ".epi"), qPrintable(p.reports.first()));
        QCOMPARE(readAll(base + ".pla"), earlierRows);
        QVERIFY(readAll(base + ".epi").endsWith("\r\n"));
        QCOMPARE(entries(disk.filePath(".")), (QStringList{"run.epi", "run.pla"}));
    }

    void settingsInAFolderWithoutWriteAccess()
    {
        Program p;
        QTemporaryDir top;
        QFile::setPermissions(top.path(), openFolder | QFile::WriteOther);
        const QString folder = top.filePath("locked");
        QVERIFY(QDir().mkdir(folder));
        const QString settings = folder + "/quelm.ini";
        QVERIFY(writeAll(settings, earlierSettings));
        QFile::setPermissions(folder, readOnlyFolder);
        auto unlock = qScopeGuard([&] { QFile::setPermissions(folder, openFolder); });
        p.main().settingsPath = settings;
        {
            const AsUser other;
            if (!other.switched()) QSKIP("needs root to act as another user");
            p.main().close();
        }
        checkReportNames(p, {settings});
        QCOMPARE(readAll(settings), earlierSettings);
        QCOMPARE(entries(folder), QStringList{"quelm.ini"});
    }

    void settingsOnAFullDisk()
    {
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("no right to mount a small file system here");
        Program p;
        const QString settings = disk.filePath("quelm.ini");
        QVERIFY(writeAll(settings, earlierSettings));
        disk.fill();
        p.main().settingsPath = settings;
        p.main().close();
        checkReportNames(p, {settings});
        QCOMPARE(readAll(settings), earlierSettings);
        QCOMPARE(entries(disk.filePath(".")), (QStringList{".filler", "quelm.ini"}));
    }

    // Files of the user's in a folder that is not: they can only be written in place, and a full
    // disk must not cost their old text. The old texts fill one page of the disk and none, and
    // the new ones need more.
    void filesWrittenInPlaceOnAFullDisk_data()
    {
        QTest::addColumn<bool>("settings");
        QTest::newRow("export") << false;
        QTest::newRow("settings") << true;
    }
    void filesWrittenInPlaceOnAFullDisk()
    {
        QFETCH(bool, settings);
        SmallDisk disk;
        if (!disk.mounted()) QSKIP("no right to mount a small file system here");
        Program p;
        // 21 × 21 dots: more than a page of rows.
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "21"); });
        p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumY, "21"); });
        const QString base = disk.filePath("b");
        const QStringList files =
            settings ? QStringList{disk.filePath("quelm.ini")} : QStringList{base + ".pla", base + ".epi"};
        QByteArray earlier = settings ? earlierSettings : earlierRows;
        earlier += QByteArray(sysconf(_SC_PAGESIZE) - earlier.size() - 1, ';') + '\n';
        const auto earlierText = [&](const QString &f) {
            return f.endsWith(".epi") ? QByteArray() : earlier;
        };
        for (const QString &f : files) {
            QVERIFY(writeAll(f, earlierText(f)));
            QCOMPARE(chown(QFile::encodeName(f).constData(), 65534, 65534), 0);
        }
        const QStringList before = entries(disk.filePath("."));
        disk.fill();
        {
            const AsUser user;
            if (!user.switched()) QSKIP("needs root to act as another user");
            if (settings) {
                p.main().settingsPath = files.first();
                p.main().close();
            } else {
                exportTo(p, base);
                checkExportEnded(p);
            }
        }
        checkReportNames(p, files);
        for (const QString &f : files) QCOMPARE(readAll(f), earlierText(f));
        QCOMPARE(entries(disk.filePath(".")), QStringList{".filler"} + before);
        if (settings) return;

        // With room again the export goes through, in place.
        disk.makeRoom();
        {
            const AsUser user;
            exportTo(p, base);
        }
        QCOMPARE(p.reports.size(), 1);
        // One row per dot in the plane's file.
        QCOMPARE(readAll(base + ".pla").count("\r\n"), 441);
        QVERIFY(readAll(base + ".epi").endsWith("\r\n"));
        for (const QString &f : files) QCOMPARE(QFileInfo(f).ownerId(), 65534u);
        QCOMPARE(entries(disk.filePath(".")), before);
    }

    // A single-line edit keeps the line breaks of a pasted text; written as they stand they would
    // start new lines, sections and keys in the settings file.
    void pastedLineBreaksStayInTheirValue_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a section and a key") << "5\n[options]\nd_epipolar=0";
        QTest::newRow("windows line ends") << "5\r\n[options]\r\nd_epipolar=0\r\n";
        QTest::newRow("carriage return") << "5\r[options]\rd_epipolar=0";
    }
    void pastedLineBreaksStayInTheirValue()
    {
        QFETCH(QString, pasted);
        QTemporaryDir keep;
        const QString settings = keep.filePath("quelm.ini");
        {
            Program p;
            // Values after the pasted one in the file, which a section started by it would take.
            p.act([&] { setStoreText(p.c(), Ctl::targetPlaneNumX, "7"); });
            p.act([&] { setStoreText(p.c(), Ctl::PlaneDV, "30"); });
            auto *width = qobject_cast<QLineEdit *>(p.main().widgetControls().widget(Ctl::targetPlaneWidth));
            QGuiApplication::clipboard()->setText(pasted);
            QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(width->text(), pasted);
            p.main().close();
            QVERIFY(QFile::copy(p.main().settingsPath, settings));
        }
        // Every line of the file, as the reader splits them, is a section, a key or blank, and
        // each key stands once.
        const QStringList lines =
            QString::fromUtf8(readAll(settings)).split(QRegularExpression("\r\n|\r|\n"));
        QStringList keys;
        for (const QString &line : lines) {
            if (line.isEmpty() || (line.startsWith('[') && line.endsWith(']'))) continue;
            QVERIFY2(line.contains('='), qPrintable(line));
            keys << line.section('=', 0, 0);
        }
        QCOMPARE(keys.size(), 54);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 54);
        QCOMPARE(lines.count("[options]"), 1);

        // The next start reads every other value as it was, and the pasted one on one line.
        Program again(readAll(settings));
        QCOMPARE(qText(again.c(), Ctl::targetPlaneNumX), QString("7"));
        QCOMPARE(qText(again.c(), Ctl::PlaneDV), QString("30"));
        QCOMPARE(qText(again.c(), Ctl::dEpipolar), QString("5"));
        QString flat = pasted;
        flat.replace('\r', ' ').replace('\n', ' ');
        QCOMPARE(qText(again.c(), Ctl::targetPlaneWidth), flat.trimmed());
    }
};

QTEST_MAIN(TestFileSafety)
#include "test_file_safety.moc"
