#include "app/settings_location.h"

#include "format/file_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace quelm::app {

using namespace quelm::format;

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
    // Made one folder at a time, so that the one that cannot be made is named with its reason; the
    // writing would only find the file's folder missing.
    const QString folder = QFileInfo(settingsPath).absolutePath();
    qsizetype end = 0;
    while (end < folder.size()) {
        end = folder.indexOf(QLatin1Char('/'), end + 1);
        if (end < 0) end = folder.size();
        const QString part = folder.left(end);
        const QByteArray name = QFile::encodeName(part);
        if (mkdir(name.constData(), 0777) == 0) continue;
        int error = errno;
        struct stat st {};
        if (error == EEXIST) {
            if (stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
            error = ENOTDIR;
        }
        throw FileError(QStringLiteral("Cannot write the file '%1': cannot make the folder '%2': %3")
                            .arg(settingsPath, part, qt_error_string(error))
                            .toStdString());
    }
}

} // namespace quelm::app
