// The whole-file writer keeps what a file was: its owner, group, mode and other names, the links
// that lead to it and its kind. Where a new file cannot take its place with all of that, the file
// is written in place, and such a write that fails leaves the old text as it was.
#include "desktop/replace_file.h"
#include "format/file_error.h"
#include "support/as_user.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

using namespace quelm::desktop;
using namespace quelm::format;

namespace {

constexpr uid_t user = 65534;
// Groups of no name: the lab's, which the user is in, and another one.
constexpr gid_t lab = 4242;
constexpr gid_t other = 4243;
constexpr uid_t colleague = 4244;

const QByteArray oldText = "[screen layout]\nmain_top=120\n";
const QByteArray newText = "[screen layout]\nmain_top=130\nmain_left=210\n";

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
    return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

struct stat statOf(const QString &path)
{
    struct stat st {};
    if (lstat(QFile::encodeName(path).constData(), &st) != 0) st.st_mode = 0;
    return st;
}

QByteArray linkText(const QString &path)
{
    QByteArray text(4096, '\0');
    const ssize_t n = readlink(QFile::encodeName(path).constData(), text.data(), text.size());
    return text.left(n < 0 ? 0 : n);
}

// Giving files to other users and acting as them takes root.
#define SKIP_UNLESS_ROOT()                                                                                   \
    if (geteuid() != 0) QSKIP("needs root to give files to other users and act as them")

// The text given whole, or in pieces of a few bytes, as the export gives its blocks.
void replace(const QString &path, const QByteArray &text)
{
    QFETCH_GLOBAL(bool, inPieces);
    if (!inPieces) return replaceFile(path.toStdString(), text.toStdString());
    replaceFile(path.toStdString(), [&](const TextWriter &write) {
        for (qsizetype at = 0; at < text.size(); at += 7)
            write(text.constData() + at, static_cast<std::size_t>(std::min<qsizetype>(7, text.size() - at)));
    });
}

bool setOwner(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray p = QFile::encodeName(path);
    return chown(p.constData(), uid, gid) == 0 && chmod(p.constData(), mode) == 0;
}

} // namespace

class TestReplaceFile : public QObject {
    Q_OBJECT
  private slots:
    // Every guarantee holds for a text given whole and for one given in pieces.
    void initTestCase_data()
    {
        QTest::addColumn<bool>("inPieces");
        QTest::newRow("whole") << false;
        QTest::newRow("in pieces") << true;
    }

    // A text whose making fails part-way leaves the old file whole and nothing beside it, in a new
    // file and in place alike (a second name makes the writer go in place).
    void failedTextLeavesTheOldFile_data()
    {
        QTest::addColumn<bool>("linked");
        QTest::newRow("new file") << false;
        QTest::newRow("in place") << true;
    }
    void failedTextLeavesTheOldFile()
    {
        QFETCH(bool, linked);
        QTemporaryDir folder;
        const QString path = folder.filePath("b.pla");
        QVERIFY(writeAll(path, oldText));
        QStringList names{"b.pla"};
        if (linked) {
            names << "c.pla";
            QCOMPARE(link(QFile::encodeName(path).constData(),
                          QFile::encodeName(folder.filePath("c.pla")).constData()),
                     0);
        }
        auto failing = [&](const TextWriter &write) {
            write(newText.constData(), 10);
            throw std::runtime_error("stopped");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, replaceFile(path.toStdString(), failing));
        QCOMPARE(readAll(path), oldText);
        QCOMPARE(entries(folder.path()), names);
    }

    // The user may write the folder; the file is theirs or a colleague's.
    void keepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<bool>("asUser");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<uint>("mode");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("group of the user's") << true << user << lab << 0640u << true;
        QTest::newRow("set-group-id") << true << user << lab << 02750u << true;
        QTest::newRow("root writes a user's file") << false << user << user << 0600u << true;
        QTest::newRow("group the user is not in") << true << user << other << 0664u << false;
        QTest::newRow("a colleague's file") << true << colleague << lab << 0660u << false;
    }
    void keepsOwnerGroupAndMode()
    {
        QFETCH(bool, asUser);
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(uint, mode);
        QFETCH(bool, replaced);
        SKIP_UNLESS_ROOT();
        QTemporaryDir folder;
        QVERIFY(setOwner(folder.path(), user, user, 0755));
        const QString path = folder.filePath("quelm.ini");
        QVERIFY(writeAll(path, oldText));
        QVERIFY(setOwner(path, owner, group, mode));
        const ino_t before = statOf(path).st_ino;
        {
            const AsUser as(asUser ? user : 0, asUser ? user : 0, {lab});
            replace(path, newText);
        }
        QCOMPARE(readAll(path), newText);
        const struct stat st = statOf(path);
        QCOMPARE(uint(st.st_uid), owner);
        QCOMPARE(uint(st.st_gid), group);
        QCOMPARE(uint(st.st_mode & 07777), mode);
        // Where all of it can be kept, the text still changes in one step.
        QCOMPARE(st.st_ino != before, replaced);
        QCOMPARE(entries(folder.path()), QStringList{"quelm.ini"});
    }

    void hardLinkedFileKeepsBothNames()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("quelm.ini");
        const QString other = folder.filePath("shared.ini");
        QVERIFY(writeAll(path, oldText));
        QCOMPARE(link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        replace(path, newText);
        QCOMPARE(readAll(path), newText);
        QCOMPARE(readAll(other), newText);
        QCOMPARE(statOf(path).st_nlink, nlink_t(2));
        QCOMPARE(entries(folder.path()), (QStringList{"quelm.ini", "shared.ini"}));
    }

    // The link is written through and stays a link; a link to nothing gets its file.
    void linksStayLinks_data()
    {
        QTest::addColumn<QString>("linkTo");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("existing");
        QTest::newRow("to a file elsewhere") << "../real/real.ini"
                                             << "real/real.ini" << true;
        QTest::newRow("to a link") << "chained.ini"
                                   << "real/real.ini" << true;
        QTest::newRow("to nothing") << "../real/new.ini"
                                    << "real/new.ini" << false;
    }
    void linksStayLinks()
    {
        QFETCH(QString, linkTo);
        QFETCH(QString, file);
        QFETCH(bool, existing);
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkdir("real") && QDir(top.path()).mkdir("settings"));
        QVERIFY(writeAll(top.filePath("real/real.ini"), oldText));
        QVERIFY(QFile::link("../real/real.ini", top.filePath("settings/chained.ini")));
        const QString path = top.filePath("settings/quelm.ini");
        QVERIFY(QFile::link(linkTo, path));
        QCOMPARE(QFileInfo::exists(top.filePath(file)), existing);
        replace(path, newText);
        QCOMPARE(linkText(path), QFile::encodeName(linkTo));
        QCOMPARE(readAll(top.filePath(file)), newText);
        QCOMPARE(entries(top.filePath("settings")), (QStringList{"chained.ini", "quelm.ini"}));
        QCOMPARE(entries(top.filePath("real")).size(), existing ? 1 : 2);
    }

    // A FIFO or a pipe that someone reads is written to, not replaced by a plain file; a FIFO
    // that nobody reads is refused rather than waited on.
    void fifoIsWrittenTo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("pipe through a link of the system's") << "pipe";
    }
    void fifoIsWrittenTo()
    {
        QFETCH(QString, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath("rows.pla");
        const QByteArray p = QFile::encodeName(path);
        int ends[2] = {-1, -1};
        if (kind == "fifo") {
            QCOMPARE(mkfifo(p.constData(), 0644), 0);
            QVERIFY_THROWS_EXCEPTION(FileError, replace(path, newText));
            ends[0] = open(p.constData(), O_RDONLY | O_NONBLOCK);
        } else {
            QCOMPARE(pipe(ends), 0);
            QVERIFY(QFile::link("/proc/self/fd/" + QString::number(ends[1]), path));
        }
        QVERIFY(ends[0] >= 0);
        replace(path, newText);
        QByteArray got(newText.size() + 1, '\0');
        const ssize_t n = read(ends[0], got.data(), got.size());
        close(ends[0]);
        if (ends[1] >= 0) close(ends[1]);
        QCOMPARE(got.left(n), newText);
        QCOMPARE(entries(folder.path()), QStringList{"rows.pla"});
        if (kind == "fifo") QVERIFY(S_ISFIFO(statOf(path).st_mode));
    }

    // A file of the user's in a folder that is not: in place, once the room is taken, and a write
    // that finds no room leaves the old text. A file system that reserves no room takes it by
    // writing the new text after the old one first.
    void inPlace_data()
    {
        QTest::addColumn<QString>("fileSystem");
        QTest::newRow("reserving room") << "";
        QTest::newRow("reserving none") << "ramfs";
    }
    void inPlace()
    {
        QFETCH(QString, fileSystem);
        SKIP_UNLESS_ROOT();
        QTemporaryDir plain;
        std::optional<SmallDisk> disk;
        if (!fileSystem.isEmpty()) {
            disk.emplace(fileSystem.toLatin1().constData());
            if (!disk->mounted()) QSKIP("no right to mount a file system here");
        }
        const QString folder = disk ? disk->filePath(".") : plain.path();
        QVERIFY(setOwner(folder, 0, 0, 0755));
        const QString path = folder + "/b.pla";
        QVERIFY(writeAll(path, oldText));
        QVERIFY(setOwner(path, user, user, 0644));
        const ino_t inode = statOf(path).st_ino;
        const QByteArray longer = newText.repeated(4);
        {
            const AsUser as;
            const FileSizeLimit full(longer.size() - 1);
            QVERIFY_THROWS_EXCEPTION(FileError, replace(path, longer));
        }
        QCOMPARE(readAll(path), oldText);
        {
            const AsUser as;
            // With room, the longer text, then a shorter one that leaves nothing of it behind.
            replace(path, longer);
            QCOMPARE(readAll(path), longer);
            replace(path, newText);
        }
        QCOMPARE(readAll(path), newText);
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(entries(folder), QStringList{"b.pla"});
    }

    void failureNamesTheFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("missing/b.pla");
        try {
            replace(path, newText);
            QFAIL("no error");
        } catch (const FileError &e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QString("Cannot write the file '%1': No such file or directory").arg(path));
        }
    }
};

QTEST_GUILESS_MAIN(TestReplaceFile)
#include "test_replace_file.moc"
