#pragma once

#include <QProcessEnvironment>
#include <QString>

// Where the settings file is read and written, decided once at start: beside the executable and
// named after it with ".ini", where that file can be written, or made when it is not there yet;
// otherwise "Quelm/quelm.ini" in the user's configuration folder ($XDG_CONFIG_HOME, by default
// ~/.config), so that a copy installed into a folder of the system still keeps its settings.
QString settingsLocation(const QString &executablePath, const QProcessEnvironment &environment);

// The file in the user's configuration folder; empty when the environment names no absolute one
// (neither XDG_CONFIG_HOME nor HOME).
QString userSettingsLocation(const QProcessEnvironment &environment);

// Where the settings are written: the path, or where a link that leads to no file yet points, so
// that the file is made there as an editor makes it.
QString settingsWritePath(const QString &settingsPath);

// The user's configuration folder need not exist yet: it is made before the settings are written.
// Throws a FileError naming the file, the folder that could not be made and why.
void makeSettingsFolder(const QString &settingsPath);
