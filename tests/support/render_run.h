#pragma once

// Runs of the headless renderer (QUELM_RENDER, its path, is defined by the build) and the files
// they leave, for the tests of the tool.
#include <QFile>
#include <QProcess>
#include <QTest>

struct Run {
    int exitCode = -1;
    QByteArray out, err;
};

// A run that does not end normally (a crash, a hang past five minutes or the time given) has exit
// code -1; one that hangs is killed.
inline Run render(const QStringList &arguments,
                  const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                  int milliseconds = 300000)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(QUELM_RENDER), arguments);
    Run r;
    if (!p.waitForFinished(milliseconds) || p.exitStatus() != QProcess::NormalExit) return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}
