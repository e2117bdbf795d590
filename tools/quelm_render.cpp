// quelm-render: the program's two pictures and its export files without a display. The settings
// file is loaded by the program's own start-up, through the same controls and handlers, so every
// derived value is the one the program would show.
#include "app/display_form.h"
#include "app/eyes_form.h"
#include "app/main_form.h"
#include "app/start_up.h"
#include "panel/guard.h"
#include "render/picture_file.h"
#include "tools/export_csv.h"
#include "tools/render_options.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// A failure of the run, as one line.
class RenderFailure : public std::runtime_error {
  public:
    explicit RenderFailure(const QString &message) : std::runtime_error(message.toStdString()) {}
};

void printError(const QString &message)
{
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String("; ")).replace('\n', QLatin1String("; "));
    std::fprintf(stderr, "quelm-render: %s\n", line.toLocal8Bit().constData());
}

// Standard error carries the tool's own line; Qt's remarks about the environment are not ours.
QtMessageHandler qtHandler = nullptr;
void quietQt(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) qtHandler(type, context, message);
}

// The program keeps a stored display size within the desktop. Offscreen, the desktop is one screen
// of 800 × 800 unless configured, which would cut the display of most settings files down; the
// tool's screen is as large as a window may be, so the size in the file stands.
void selectOffscreen(const QTemporaryDir &dir)
{
    QByteArray platform = "offscreen";
    const QString config = dir.filePath(QStringLiteral("offscreen.json"));
    QFile file(config);
    // The platform's options are separated by colons, so a path with one cannot be passed.
    if (dir.isValid() && !config.contains(':') && file.open(QIODevice::WriteOnly)) {
        const QByteArray size = QByteArray::number(QWIDGETSIZE_MAX);
        const QByteArray json = R"({"screens": [{"name": "quelm-render", "x": 0, "y": 0, "width": )" + size +
                                R"(, "height": )" + size +
                                R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        // The platform ends the process on a file it cannot read; without one it takes its own screen.
        const bool written = file.write(json) == json.size() && file.flush();
        file.close();
        if (written) platform += ":configfile=" + QFile::encodeName(config);
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

void checkReadable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw RenderFailure(QStringLiteral("cannot read the settings file '%1': no such file").arg(path));
    if (info.isDir())
        throw RenderFailure(QStringLiteral("cannot read the settings file '%1': it is a folder").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RenderFailure(
            QStringLiteral("cannot read the settings file '%1': %2").arg(path, file.errorString()));
}

QString sizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// The windows' minimum sizes are outer sizes, frame included, so a picture may be smaller than
// they are: every size from 1 × 1 up to the largest a window may have is drawn.
void resizeWindow(QWidget &window, QSize size, const char *option)
{
    const QSize max = window.maximumSize();
    if (size.width() > max.width() || size.height() > max.height())
        throw RenderFailure(QStringLiteral("%1 %2 is above the window's maximum size %3")
                                .arg(QLatin1String(option), sizeText(size), sizeText(max)));
    window.setMinimumSize(1, 1);
    window.resize(size);
}

void checkBitmap(const QImage &bitmap, QSize size)
{
    if (bitmap.size() != size)
        throw RenderFailure(QStringLiteral("cannot make a picture of %1 pixels").arg(sizeText(size)));
}

void render(const RenderOptions &o)
{
    QStringList reports;
    const guard::Reporter previous = guard::setReporter([&](const QString &m) { reports << m; });
    auto restore = qScopeGuard([&] { guard::setReporter(previous); });
    // Every failure the program would show in its error box ends the run.
    auto step = [&](const std::function<void()> &body) {
        guard::run(body);
        if (!reports.isEmpty()) throw RenderFailure(reports.join('\n'));
    };

    QTemporaryDir none; // without --settings: a file that is not there, so every key takes its default
    QString settings = o.settings;
    if (settings.isEmpty()) {
        if (!none.isValid()) throw RenderFailure(QStringLiteral("cannot make a temporary folder"));
        settings = none.filePath(QStringLiteral("none.ini"));
    } else {
        checkReadable(settings);
    }

    std::unique_ptr<Windows> w;
    step([&] { w = startUp(StartOptions{false, settings}); });
    TFormMain &main = *w->main;

    const QSize displaySize = o.displaySize.value_or(w->display->size());
    resizeWindow(*w->display, displaySize, "--display-size");
    resizeWindow(*w->eyes, o.eyesSize, "--eyes-size");
    step([&] { main.FullRefresh(); });
    checkBitmap(main.displayBitmap, displaySize);
    checkBitmap(main.eyesBitmap, o.eyesSize);

    if (!o.display.isEmpty())
        step(
            [&] { savePicture(o.display, main.displayList, main.displayBitmap, w->display->windowTitle()); });
    if (!o.eyes.isEmpty())
        step([&] { savePicture(o.eyes, main.eyesList, main.eyesBitmap, w->eyes->windowTitle()); });

    if (!o.exportBase.isEmpty() || !o.csvBase.isEmpty()) {
        // As the key "s" does: the request flag, then one repaint that asks for the name. The
        // comma-separated files come from the rows of the same repaint.
        const ExportPrompt dialog = main.exportPrompt;
        main.exportPrompt = [&]() -> std::optional<ExportTarget> {
            ExportTarget target(o.exportBase);
            if (!o.csvBase.isEmpty())
                target.alsoWrite = [&](const ExportRows &pla, const ExportRows &epi) {
                    writeExportCsv(o.csvBase, pla, epi);
                };
            return target;
        };
        auto back = qScopeGuard([&] { main.exportPrompt = dialog; });
        step([&] {
            main.controls().setTicked(Ctl::WriteFile, true);
            main.paintLines();
        });
    }
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    RenderOptions options;
    try {
        options = parseRenderOptions(arguments);
    } catch (const UsageError &e) {
        printError(QString::fromStdString(e.what()) + QStringLiteral(" (see --help)"));
        return 2;
    }
    if (options.help) {
        std::fputs(renderUsage, stdout);
        return 0;
    }

    QTemporaryDir platformDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) selectOffscreen(platformDir);
    qtHandler = qInstallMessageHandler(quietQt);
    // Qt's own options are not ours to take from the command line.
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("Quelm"));
    try {
        render(options);
    } catch (const std::exception &e) {
        printError(QString::fromStdString(e.what()));
        return 1;
    }
    return 0;
}
