#include "tools/render_options.h"

#include "render/picture_file.h"

#include <QRegularExpression>
#include <QSet>

const char *const renderUsage =
    "Usage: quelm-render [--settings FILE] [--display-size WxH] [--eyes-size WxH] [--display PATH]\n"
    "                    [--eyes PATH] [--export BASE] [--csv BASE]\n"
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
    static const QStringList valued{"--settings", "--display-size", "--eyes-size", "--display",
                                    "--eyes",     "--export",       "--csv"};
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
        if (seen.contains(name)) throw UsageError(QStringLiteral("%1 is given twice").arg(name));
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
        else
            o.csvBase = *value;
    }
    return o;
}
