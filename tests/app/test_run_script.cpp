// The scripts a newcomer starts with: ./run.sh installs only what building and running the
// programs and the Python module need and builds those alone (the install recipe's build), so the
// first start does not wait for the test suite; ./test.sh installs what the tests use too and
// builds everything. The tools they call are stand-ins that note how they were called.
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString repository = QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../..");

void writeScript(const QString &path, const QByteArray &body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/usr/bin/env bash\n" + body);
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner));
}

// What only the tests or the benchmark use: a private X server and its tools, the locales the tests
// build, the package's checks, the benchmark's library and its memory measure, the Python
// packages that only some of the module's calls and its tests import, and the web page's compiler
// and the browser its tests drive.
const QStringList testOnlyPackages{"xvfb",
                                   "xauth",
                                   "openbox",
                                   "xdotool",
                                   "x11-utils",
                                   "xclip",
                                   "imagemagick",
                                   "libx11-dev",
                                   "locales",
                                   "dpkg-dev",
                                   "desktop-file-utils",
                                   "groff-base",
                                   "lintian",
                                   "libbenchmark-dev",
                                   "time",
                                   "python3-xarray",
                                   "python3-zarr",
                                   "python3-tqdm",
                                   "python3-pytest",
                                   "emscripten",
                                   "chromium"};
// What building and running the programs and the Python module need.
const QStringList programPackages{"cmake",       "g++",          "make",        "qt6-base-dev",
                                  "qt6-svg-dev", "pybind11-dev", "python3-dev", "python3-numpy"};

// The cache variable that a configure preset of the repository's CMakePresets.json sets.
QString presetVariable(const QString &preset, const QString &variable)
{
    QFile f(repository + "/CMakePresets.json");
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QJsonArray presets = QJsonDocument::fromJson(f.readAll())["configurePresets"].toArray();
    for (const QJsonValue &p : presets)
        if (p["name"].toString() == preset) return p["cacheVariables"][variable].toString();
    return {};
}

} // namespace

class TestRunScript : public QObject {
    Q_OBJECT
  private slots:
    void builds_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("builds");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("installs");
        QTest::addColumn<QStringList>("neverInstalls");
        // A folder configured by the install recipe, without the tests, gets them back: each
        // configure names a preset, which sets BUILD_TESTING every time.
        QTest::addColumn<bool>("configuresTests");
        QTest::newRow("run.sh") << "run.sh" << QStringList{"--build --preset release-programs -j N"} << true
                                << programPackages << testOnlyPackages << false;
        QStringList testPackages = testOnlyPackages;
        testPackages.removeAll("time");
        QTest::newRow("test.sh") << "test.sh"
                                 << QStringList{"--build --preset release -j N", "--build --preset web -j N",
                                                "--build --preset asan -j N"}
                                 << false << programPackages + testPackages << QStringList{} << true;
    }
    void builds()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, builds);
        QFETCH(bool, starts);
        QFETCH(QStringList, installs);
        QFETCH(QStringList, neverInstalls);
        QFETCH(bool, configuresTests);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("copy/scripts") && QDir(dir.path()).mkpath("copy/build") &&
                QDir(dir.path()).mkpath("copy/tests/web") && QDir(dir.path()).mkpath("tools"));
        for (const QString &file : {script, QStringLiteral("scripts/setup.sh")})
            QVERIFY(QFile::copy(repository + '/' + file, dir.filePath("copy/" + file)));
        const QString log = dir.filePath("log");
        const QString installed = dir.filePath("installed");
        // No package is installed yet; apt-get notes what it is asked to install (as root or
        // through sudo), and cmake, ctest and the program only leave a line.
        writeScript(dir.filePath("tools/dpkg-query"), "echo 'not-installed'\n");
        writeScript(dir.filePath("tools/apt-get"),
                    "[ \"$1\" != install ] || printf '%s\\n' \"$@\" >>'" + installed.toUtf8() + "'\n");
        writeScript(dir.filePath("tools/sudo"), "exec \"$@\"\n");
        const QString configured = dir.filePath("configured");
        writeScript(dir.filePath("tools/cmake"), "if [ \"$1\" = --build ]; then echo \"$*\" >>'" +
                                                     log.toUtf8() + "'; else echo \"$*\" >>'" +
                                                     configured.toUtf8() + "'; fi\n");
        writeScript(dir.filePath("tools/ctest"), "true\n");
        writeScript(dir.filePath("tools/npm"), "true\n");
        writeScript(dir.filePath("copy/build/quelm"), "echo started >>'" + log.toUtf8() + "'\n");

        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", dir.filePath("tools") + ':' + environment.value("PATH"));
        p.setProcessEnvironment(environment);
        p.start("bash", {dir.filePath("copy/" + script)});
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());

        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        lines.replaceInStrings(QRegularExpression(" -j [0-9]+"), " -j N");
        if (starts) builds << "started";
        QCOMPARE(lines, builds);

        QFile c(configured);
        QVERIFY(c.open(QIODevice::ReadOnly));
        const QStringList configures = QString::fromUtf8(c.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(configures.size(), builds.size() - (starts ? 1 : 0));
        for (const QString &line : configures) {
            const QStringList words = line.split(' ');
            const qsizetype at = words.indexOf("--preset");
            QVERIFY2(at >= 0 && at + 1 < words.size(), qPrintable(line));
            if (configuresTests)
                QCOMPARE(presetVariable(words[at + 1], "BUILD_TESTING"), QStringLiteral("ON"));
        }

        QFile i(installed);
        QVERIFY(i.open(QIODevice::ReadOnly));
        const QStringList packages = QString::fromUtf8(i.readAll()).split('\n', Qt::SkipEmptyParts);
        for (const QString &package : installs) QVERIFY2(packages.contains(package), qPrintable(package));
        for (const QString &package : neverInstalls)
            QVERIFY2(!packages.contains(package), qPrintable(package));
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "test_run_script.moc"
