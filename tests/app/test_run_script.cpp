// The scripts a newcomer starts with: ./run.sh builds only the program it starts, so the first
// start does not wait for the test suite; ./test.sh builds everything. The tools they call are
// stand-ins that note how they were called.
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

} // namespace

class TestRunScript : public QObject {
    Q_OBJECT
  private slots:
    void builds_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("builds");
        QTest::addColumn<bool>("starts");
        QTest::newRow("run.sh") << "run.sh" << QStringList{"--build build -j N --target quelm"} << true;
        QTest::newRow("test.sh") << "test.sh" << QStringList{"--build build -j N", "--build build-asan -j N"}
                                 << false;
    }
    void builds()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, builds);
        QFETCH(bool, starts);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("copy/scripts") && QDir(dir.path()).mkpath("copy/build") &&
                QDir(dir.path()).mkpath("tools"));
        for (const QString &file : {script, QStringLiteral("scripts/setup.sh")})
            QVERIFY(QFile::copy(repository + '/' + file, dir.filePath("copy/" + file)));
        const QString log = dir.filePath("log");
        // Every package counts as installed; cmake, ctest and the program only leave a line.
        writeScript(dir.filePath("tools/dpkg-query"), "echo 'install ok installed'\n");
        writeScript(dir.filePath("tools/cmake"),
                    "[ \"$1\" != --build ] || echo \"$*\" >>'" + log.toUtf8() + "'\n");
        writeScript(dir.filePath("tools/ctest"), "true\n");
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
    }
};

QTEST_GUILESS_MAIN(TestRunScript)
#include "test_run_script.moc"
