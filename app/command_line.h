#pragma once

#include <QString>
#include <QStringList>

// The program reads no arguments but two, which it answers on standard output without opening a
// window: "--help" (or "-h") and "--version". Every other argument is ignored.
enum class CommandLine { Start, Help, Version };

// What the first of the two among the arguments (the program's name not included) asks for.
CommandLine readCommandLine(const QStringList &arguments);

// The answer to --help or --version, naming the settings file in use and the one the program falls
// back to when the folder beside it cannot be written (empty: there is none).
QString commandLineAnswer(CommandLine request, const QString &settingsPath, const QString &userSettingsPath);
