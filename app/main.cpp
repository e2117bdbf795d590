#include "app/about.h"
#include "app/command_line.h"
#include "app/main_form.h"
#include "app/session_signals.h"
#include "app/settings_location.h"
#include "app/start_up.h"

#include <QApplication>
#include <cstdio>

namespace {

// "--help" and "--version" need no display: they are answered before the windowing starts.
int answer(CommandLine request, int argc, char **argv)
{
    const QCoreApplication core(argc, argv);
    const auto environment = QProcessEnvironment::systemEnvironment();
    const QString text =
        commandLineAnswer(request, settingsLocation(QCoreApplication::applicationFilePath(), environment),
                          userSettingsLocation(environment));
    std::fputs(text.toLocal8Bit().constData(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("quelm: standard output");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (const CommandLine request = readCommandLine(arguments); request != CommandLine::Start)
        return answer(request, argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quelm"));
    QApplication::setWindowIcon(programIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    // A signal that comes while the program starts is carried out once it has started, as a close
    // of the control window is; the boxes open meanwhile are dismissed at once.
    std::unique_ptr<Windows> windows;
    bool held = false;
    SessionSignals session([&](int) {
        if (windows) {
            windows->main->endSession();
        } else {
            held = true;
            dismissDialogsForGood();
        }
    });
    windows = startUp(StartOptions{});
    if (held) windows->main->endSession();
    return QApplication::exec();
}
