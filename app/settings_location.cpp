#include "app/settings_location.h"

#include <QDir>
#include <QFileInfo>

QString settingsLocation(const QString &executablePath, const QProcessEnvironment &environment)
{
    const QFileInfo exe(executablePath);
    const QString beside = exe.absolutePath() + '/' + exe.completeBaseName() + QStringLiteral(".ini");
    const QFileInfo file(beside);
    if (file.exists() ? file.isWritable() : QFileInfo(exe.absolutePath()).isWritable()) return beside;

    const QString user = userSettingsLocation(environment);
    // Nowhere else to go: writing beside the executable then reports what failed.
    return user.isEmpty() ? beside : user;
}

QString userSettingsLocation(const QProcessEnvironment &environment)
{
    // A relative XDG_CONFIG_HOME is to be ignored, as the base-directory convention says.
    QString config = environment.value(QStringLiteral("XDG_CONFIG_HOME"));
    if (!QDir::isAbsolutePath(config)) {
        const QString home = environment.value(QStringLiteral("HOME"));
        if (!QDir::isAbsolutePath(home)) return QString();
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QStringLiteral("/Quelm/quelm.ini"));
}

QString settingsWritePath(const QString &settingsPath)
{
    QString path = settingsPath;
    // A longer chain is a loop to the system, which reports it when the file is written.
    for (int links = 0; links < 40; ++links) {
        const QFileInfo info(path);
        if (!info.isSymLink() || info.exists()) break;
        path = info.symLinkTarget();
    }
    return path;
}

void makeSettingsFolder(const QString &settingsPath)
{
    // A folder that cannot be made is reported by the writing, which names the file.
    QDir().mkpath(QFileInfo(settingsPath).absolutePath());
}
