#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The program's version, the project's version in the build.
QString programVersion();

// The program's own icon, drawn from its SVG at the sizes title bars and task lists ask for, so
// that it does not depend on an icon plugin being installed.
QIcon programIcon();

// What "About Quelm…" tells: the version, the settings file in use, the one the program falls back
// to when the folder beside it cannot be written (empty: there is none), and the Qt it was built
// with.
QString aboutText(const QString &settingsPath, const QString &userSettingsPath);

// The About box, modal, with texts that can be selected and copied.
void showAbout(QWidget *parent, const QString &settingsPath);
