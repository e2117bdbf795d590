// Where the settings file is kept: beside the executable where it can be written there, else in
// the user's configuration folder.
#include "app/settings_location.h"
#include "format/file_error.h"

#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

using namespace quelm::format;
using namespace quelm::app;

namespace {

// The state of the settings file next to the executable when the lookup runs. For a test run by
// root the lookup happens under another user id, so Writable has to grant writing to others as
// well as to the owner.
enum class Beside { None, Writable, ReadOnly };

// Root may write anywhere, whatever the permission bits say; the folders and files that must
// refuse writing are tried as an ordinary user. The saved user id lets the test become root again.
class AsOrdinaryUser {
  public:
    AsOrdinaryUser()
    {
        // An ordinary user is already bound by the permission bits: no id changes, ok() is true
        // and the destructor does nothing.
        if (geteuid() != 0) return;
        root_ = true;
        const uid_t nobody = 65534;
        // The group goes first, because a process that has given up user id 0 may no longer take a
        // group of its choice. The third argument keeps 0 as the saved id in both calls. If either
        // call fails, switched_ stays false.
        switched_ = setresgid(nobody, nobody, 0) == 0 && setresuid(nobody, nobody, 0) == 0;
    }
    ~AsOrdinaryUser()
    {
        if (!root_) return;
        // The user id returns first, so that the group call runs with root's rights again. Both
        // are tried even after a half-done switch, since root_ and not switched_ is tested above.
        [[maybe_unused]] const int u = setresuid(0, 0, 0);
        [[maybe_unused]] const int g = setresgid(0, 0, 0);
    }
    bool ok() const { return !root_ || switched_; }

  private:
    bool root_ = false;
    bool switched_ = false;
};

} // namespace

// Lets a QVariant hold the enum, which addColumn and QFETCH need. The macro specialises a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Beside)

class TestSettingsLocation : public QObject {
    Q_OBJECT
  private slots:
    void decision_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<Beside>("beside");
        QTest::addColumn<QString>("xdgConfigHome"); // "-": not set
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("expected"); // "<dir>": the executable's folder

        QTest::newRow("no file, folder writable") << "quelm" << true << Beside::None << "/xdg"
                                                  << "/home/u"
                                                  << "<dir>/quelm.ini";
        // An existing file is judged by its own permissions: it can be written although the folder
        // would refuse a new one.
        QTest::newRow("writable file, folder not writable") << "quelm" << false << Beside::Writable << "/xdg"
                                                            << "/home/u"
                                                            << "<dir>/quelm.ini";
        // Only the last suffix is exchanged: "viewer.bin" gives "viewer.ini".
        QTest::newRow("named after the executable") << "viewer.bin" << true << Beside::None << "/xdg"
                                                    << "/home/u"
                                                    << "<dir>/viewer.ini";
        QTest::newRow("no file, folder not writable") << "quelm" << false << Beside::None << "/xdg"
                                                      << "/home/u"
                                                      << "/xdg/Quelm/quelm.ini";
        // The reverse case: a folder that would take a new file does not help when the file
        // already there is read-only.
        QTest::newRow("file not writable, folder writable") << "quelm" << true << Beside::ReadOnly << "/xdg"
                                                            << "/home/u"
                                                            << "/xdg/Quelm/quelm.ini";
        // The slash at the end of "/xdg/" must not be doubled in the result.
        QTest::newRow("neither writable") << "quelm" << false << Beside::ReadOnly << "/xdg/"
                                          << "/home/u"
                                          << "/xdg/Quelm/quelm.ini";
        // In the configuration folder the name is fixed: "viewer.bin" gets quelm.ini there, not
        // viewer.ini.
        QTest::newRow("another executable's name") << "viewer.bin" << false << Beside::None << "/xdg"
                                                   << "/home/u"
                                                   << "/xdg/Quelm/quelm.ini";
        QTest::newRow("no XDG_CONFIG_HOME") << "quelm" << false << Beside::None << "-"
                                            << "/home/u"
                                            << "/home/u/.config/Quelm/quelm.ini";
        QTest::newRow("empty XDG_CONFIG_HOME") << "quelm" << false << Beside::None << ""
                                               << "/home/u"
                                               << "/home/u/.config/Quelm/quelm.ini";
        // A relative path counts as not set, just as an empty one does, so HOME decides.
        QTest::newRow("relative XDG_CONFIG_HOME") << "quelm" << false << Beside::None << "config"
                                                  << "/home/u"
                                                  << "/home/u/.config/Quelm/quelm.ini";
        // With no configuration folder to be had, the path beside the executable is the answer
        // even though it cannot be written.
        QTest::newRow("no home either") << "quelm" << false << Beside::None << "-"
                                        << "-"
                                        << "<dir>/quelm.ini";
    }
    void decision()
    {
        QFETCH(QString, executable);
        QFETCH(bool, folderWritable);
        QFETCH(Beside, beside);
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, home);
        QFETCH(QString, expected);

        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QString dir = top.filePath("bin");
        QVERIFY(QDir().mkdir(dir));
        const QString exe = dir + '/' + executable;
        QVERIFY(QFile(exe).open(QIODevice::WriteOnly));
        const QString ini = dir + '/' + QFileInfo(exe).completeBaseName() + ".ini";
        if (beside != Beside::None) {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            QVERIFY(f.setPermissions(beside == Beside::Writable ? QFile::ReadOwner | QFile::WriteOwner |
                                                                      QFile::ReadOther | QFile::WriteOther
                                                                : QFile::ReadOwner | QFile::ReadOther));
        }
        const QFile::Permissions open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        // A QTemporaryDir is open to its owner alone; the other user id needs to read and enter it
        // to reach "bin".
        QVERIFY(QFile::setPermissions(top.path(), open));
        // Others get write permission for the root run. Taking it from the owner matters when an
        // ordinary user, who owns the folder, runs the test.
        QVERIFY(QFile::setPermissions(dir,
                                      folderWritable ? open | QFile::WriteOther : open & ~QFile::WriteOwner));

        // Starts empty, so the variables of the session running the test cannot reach the lookup.
        QProcessEnvironment environment;
        if (xdgConfigHome != "-") environment.insert("XDG_CONFIG_HOME", xdgConfigHome);
        if (home != "-") environment.insert("HOME", home);
        QString location;
        {
            // Lives only for the lookup. Leaving the block, even through a failed QVERIFY, brings
            // root back for the clean-up.
            const AsOrdinaryUser user;
            QVERIFY(user.ok());
            location = settingsLocation(exe, environment);
        }
        // Done before the comparison, which leaves the function when it fails: without write
        // permission the owner could not empty the folder when the temporary directory is removed.
        QFile::setPermissions(dir, open);
        QCOMPARE(location, expected.replace("<dir>", QFileInfo(dir).absoluteFilePath()));
    }

    // The configuration folder is made with its parents; a folder that is there stays as it is.
    void folderIsMade()
    {
        QTemporaryDir top;
        const QString path = top.filePath("home/.config/Quelm/quelm.ini");
        makeSettingsFolder(path);
        QVERIFY(QFileInfo(top.filePath("home/.config/Quelm")).isDir());
        // Only the folder is made; the file itself is left to the later writing.
        QVERIFY(!QFile::exists(path));
        makeSettingsFolder(path);
        QVERIFY(QFileInfo(top.filePath("home/.config/Quelm")).isDir());
    }

    // A folder that cannot be made is named with the reason, before anything is written: the
    // writing alone would only find the file's folder missing.
    void folderThatCannotBeMade_data()
    {
        QTest::addColumn<QString>("blocker"); // what stands in the way, under the temporary folder
        QTest::addColumn<QString>("reason");
        // "home" can be entered but not written, so making ".config" in it fails.
        QTest::newRow("a folder the user may not write") << "home"
                                                         << "Permission denied";
        // ".config" exists as a plain file, so it cannot serve as the parent of "Quelm". The
        // message names ".config" in this row too, not the deeper folder.
        QTest::newRow("a file in the way") << "home/.config"
                                           << "Not a directory";
    }
    void folderThatCannotBeMade()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, reason);
        QTemporaryDir top;
        QVERIFY(top.isValid());
        const QFile::Permissions open =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(top.path(), open));
        QVERIFY(QDir().mkdir(top.filePath("home")));
        if (blocker == "home") {
            QVERIFY(QFile::setPermissions(top.filePath("home"), open & ~QFile::WriteOwner));
        } else {
            QFile file(top.filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString path = top.filePath("home/.config/Quelm/quelm.ini");
        QString message;
        {
            const AsOrdinaryUser user;
            QVERIFY(user.ok());
            try {
                makeSettingsFolder(path);
            } catch (const FileError &e) {
                // If nothing is thrown the message stays empty and the comparison below fails.
                message = QString::fromStdString(e.what());
            }
        }
        QFile::setPermissions(top.filePath("home"), open);
        // One arg() call fills all three places together, so a percent sign in a path is not taken
        // for another placeholder.
        QCOMPARE(message, QStringLiteral("Cannot write the file '%1': cannot make the folder '%2': %3")
                              .arg(path, top.filePath("home/.config"), reason));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "test_settings_location.moc"
