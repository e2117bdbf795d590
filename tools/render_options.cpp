#include "tools/render_options.h"

#include "format/number_format.h"
#include "render/picture_file.h"

#include <QRegularExpression>
#include <QSet>

const char *const renderUsage =
    "Usage: quelm-render [--settings FILE] [--display-size WxH] [--eyes-size WxH] [--display PATH]\n"
    "                    [--eyes PATH] [--export BASE] [--csv BASE]\n"
    "                    [--set SECTION.KEY=VALUE]... [--sweep SECTION.KEY=FROM:TO:COUNT]...\n"
    "Renders Quelm's two pictures without a display, from a settings file loaded as the program\n"
    "loads it at start.\n"
    "  --settings FILE     the settings file (default: none, every key at its default)\n"
    "  --display-size WxH  size of the geometry display's picture in pixels (default: the display\n"
    "                      size in the settings file; that is the window's stored outer size, frame\n"
    "                      included, and is drawn as the picture size)\n"
    "  --eyes-size WxH     size of the eye view's picture in pixels (default: 300x160)\n"
    "  --display PATH      write the geometry display, PNG or SVG by the extension\n"
    "  --eyes PATH         write the eye view, PNG or SVG by the extension\n"
    "  --export BASE       write BASE.pla and BASE.epi as the key \"s\" does in the program\n"
    "  --csv BASE          write the same rows to BASE-plane.csv and BASE-epipolar.csv, with\n"
    "                      what each row stands for, at full precision and with a point\n"
    "  --set SECTION.KEY=VALUE\n"
    "                      give a key of the settings file this value, as if the file held it\n"
    "                      (e.g. eye_position.HG=40, \"screen layout.display_width=800\")\n"
    "  --sweep SECTION.KEY=FROM:TO:COUNT\n"
    "                      draw COUNT frames, the key going from FROM to TO in even steps\n"
    "                      (integers rounded half away from zero); several sweeps go together\n"
    "                      and need the same COUNT. Every output gets the frame's number:\n"
    "                      conv.png gives conv-0001.png, --export data gives data-0001.pla;\n"
    "                      BASE-sweep.csv lists the frames' values (BASE: that of --csv, else\n"
    "                      --export, else the --display or --eyes path without its extension)\n"
    "  --help              print this text\n"
    "Any size from 1x1 up to 16777215x16777215 is drawn, as far as memory allows.\n";

QSize parseSize(const QString &option, const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)x([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    bool okW = false, okH = false;
    const int w = m.hasMatch() ? m.captured(1).toInt(&okW) : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt(&okH) : 0;
    if (!okW || !okH || w <= 0 || h <= 0)
        throw UsageError(
            QStringLiteral("%1 needs a size WxH of two positive integers, not '%2'").arg(option, text));
    return QSize(w, h);
}

namespace {

QString picturePath(const QString &option, const QString &path)
{
    if (!pictureFormatOf(path))
        throw UsageError(
            QStringLiteral("%1 needs a file name ending in .png or .svg, not '%2'").arg(option, path));
    return path;
}

} // namespace

RenderOptions parseRenderOptions(const QStringList &arguments)
{
    static const QStringList valued{"--settings", "--display-size", "--eyes-size", "--display", "--eyes",
                                    "--export",   "--csv",          "--set",       "--sweep"};
    static const QStringList repeatable{"--set", "--sweep"};
    RenderOptions o;
    QSet<QString> seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> value;
        if (const qsizetype eq = name.indexOf('='); name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        if (name == QLatin1String("--help") && !value) {
            o.help = true;
            continue;
        }
        if (!valued.contains(name))
            throw UsageError(QStringLiteral("unknown argument '%1'").arg(arguments[i]));
        if (seen.contains(name) && !repeatable.contains(name))
            throw UsageError(QStringLiteral("%1 is given twice").arg(name));
        seen.insert(name);
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            value = arguments[++i];
        }
        if (value->isEmpty()) throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        if (name == QLatin1String("--settings"))
            o.settings = *value;
        else if (name == QLatin1String("--display-size"))
            o.displaySize = parseSize(name, *value);
        else if (name == QLatin1String("--eyes-size"))
            o.eyesSize = parseSize(name, *value);
        else if (name == QLatin1String("--display"))
            o.display = picturePath(name, *value);
        else if (name == QLatin1String("--eyes"))
            o.eyes = picturePath(name, *value);
        else if (name == QLatin1String("--export"))
            o.exportBase = *value;
        else if (name == QLatin1String("--csv"))
            o.csvBase = *value;
        else if (name == QLatin1String("--set"))
            o.changes.push_back(parseSettingChange(*value));
        else
            o.sweeps.push_back(parseSettingSweep(*value));
    }
    checkSettingArguments(o.changes, o.sweeps);
    if (!o.sweeps.empty() && o.display.isEmpty() && o.eyes.isEmpty() && o.exportBase.isEmpty() &&
        o.csvBase.isEmpty())
        throw UsageError(
            QStringLiteral("--sweep writes its frames with --display, --eyes, --export or --csv, "
                           "and none is given"));
    return o;
}

RenderOptions frameOptions(const RenderOptions &sweep, int frame)
{
    RenderOptions o = sweep;
    if (sweep.sweeps.empty()) return o;
    o.sweeps.clear();
    const int count = sweep.frames();
    for (const SettingSweep &s : sweep.sweeps)
        o.changes.push_back({s.key, sweepValue(s, frame, decimalSeparator())});
    auto picture = [&](const QString &path) {
        return path.isEmpty() ? path : framePicturePath(path, frame, count);
    };
    auto base = [&](const QString &path) { return path.isEmpty() ? path : path + frameSuffix(frame, count); };
    o.display = picture(sweep.display);
    o.eyes = picture(sweep.eyes);
    o.exportBase = base(sweep.exportBase);
    o.csvBase = base(sweep.csvBase);
    return o;
}

QString sweepTablePath(const RenderOptions &sweep)
{
    QString base = !sweep.csvBase.isEmpty()      ? sweep.csvBase
                   : !sweep.exportBase.isEmpty() ? sweep.exportBase
                   : !sweep.display.isEmpty()    ? withoutExtension(sweep.display)
                                                 : withoutExtension(sweep.eyes);
    return base + QLatin1String("-sweep.csv");
}

QStringList outputFiles(const RenderOptions &options)
{
    QStringList files;
    for (int k = 1; k <= options.frames(); ++k) {
        const RenderOptions f = frameOptions(options, k);
        for (const QString &p : {f.display, f.eyes})
            if (!p.isEmpty()) files << p;
        if (!f.exportBase.isEmpty())
            files << f.exportBase + QLatin1String(".pla") << f.exportBase + QLatin1String(".epi");
        if (!f.csvBase.isEmpty())
            files << f.csvBase + QLatin1String("-plane.csv") << f.csvBase + QLatin1String("-epipolar.csv");
    }
    if (!options.sweeps.empty() && !files.isEmpty()) files << sweepTablePath(options);
    return files;
}
