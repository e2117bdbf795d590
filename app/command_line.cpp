/*
 * Turns the arguments into one request and builds the text that answers it. The two functions
 * share no state: the caller passes the request from readCommandLine to commandLineAnswer,
 * together with the settings paths to name. Nothing is printed here.
 */
#include "app/command_line.h"

#include "app/about.h"

CommandLine readCommandLine(const QStringList &arguments)
{
    // The first match wins: "x --help --version" skips x and gives Help.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--version")) return CommandLine::Version;
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) return CommandLine::Help;
    }
    return CommandLine::Start;
}

QString commandLineAnswer(CommandLine request, const QString &settingsPath, const QString &userSettingsPath)
{
    // Every request but Version gets the help text, Start included, so the caller must sort out
    // Start first.
    if (request == CommandLine::Version) return QStringLiteral("quelm %1\n").arg(programVersion());
    const QString fallback = userSettingsPath.isEmpty() ? QStringLiteral("none") : userSettingsPath;
    return QStringLiteral(
               "Usage: quelm [--help | --version]\n"
               "Shows the geometry of binocular vision: the control window \"Quelm\", the geometry\n"
               "display and the eye view. Other arguments are ignored.\n"
               "  -h, --help  print this help and exit\n"
               "  --version   print the version and exit\n"
               "The settings are read at start and written when the control window closes, or when\n"
               "the session ends (SIGTERM, SIGHUP, SIGINT); the exit status is 1 when they could not\n"
               "be written.\n"
               "  settings file: %1\n"
               "  where the folder beside the program cannot be written: %2\n"
               "See quelm(1), and quelm-render(1) for the pictures and data without a display.\n")
        .arg(settingsPath, fallback);
}
