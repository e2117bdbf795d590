/*
 * Turns the command line of a picture renderer into checked options and derives from them the file
 * names, frame numbers and run description that its outputs need. Parsing fills one options value,
 * then checks the settings, the frames chosen, the output files and the PNG sizes in that order,
 * and a failed check throws a UsageError. A sweep or grid stays one set of options, from which the
 * options of a single numbered frame are made on demand. The list of files built that way serves
 * both the check for clashing outputs and the callers. Names of sweep tables are written and
 * searched for here in the same form, so the two sides must change together.
 */
#include "tools/render_options.h"

#include "chain/picture_sizes.h"
#include "desktop/locale_numbers.h"
#include "desktop/picture_file.h"
#include "format/number_format.h"
#include "format/settings_document.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sys/stat.h>

using namespace quelm::format;
using namespace quelm::render;
using namespace quelm::chain;
using namespace quelm::desktop;

// The keys that may be empty are the table of controls' (tests/tools/test_key_lists.cpp).
const char *const renderUsage =
    "Usage: quelm-render [--settings FILE] [--display-size WxH] [--eyes-size WxH] [--display PATH]\n"
    "                    [--eyes PATH] [--export BASE] [--csv BASE]\n"
    "                    [--set SECTION.KEY=VALUE]... [--sweep SECTION.KEY=FROM:TO:COUNT]...\n"
    "                    [--grid SECTION.KEY=FROM:TO:COUNT]... [--shard K/N | --frames FIRST:LAST]\n"
    "       quelm-render --merge-tables BASE\n"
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
    "                      (e.g. eye_position.HG=40, \"screen layout.display_width=800\"); it must\n"
    "                      be a value the key's control takes: a position within its scroll bar's\n"
    "                      range, 0 or 1 for a box or a radio button (1 clears the other button of\n"
    "                      its pair), a number for an edit, a whole number where the program reads\n"
    "                      one; plane_num_x, plane_num_y, cycl_slant_h, cycl_slant_v, plane_dh and\n"
    "                      plane_dv may also be empty\n"
    "  --sweep SECTION.KEY=FROM:TO:COUNT\n"
    "                      draw COUNT frames, the key going from FROM to TO in even steps\n"
    "                      (integers rounded half away from zero); several sweeps go together\n"
    "                      and need the same COUNT. Every output gets the frame's number:\n"
    "                      conv.png gives conv-0001.png, --export data gives data-0001.pla;\n"
    "                      BASE-sweep.csv lists the frames' values after a first line that\n"
    "                      names the run (BASE: that of --csv, else --export, else the\n"
    "                      --display or --eyes path without its extension).\n"
    "                      Frames of another sweep under the same names are refused.\n"
    "  --grid SECTION.KEY=FROM:TO:COUNT\n"
    "                      an axis of a grid: every value of it is drawn with every value of the\n"
    "                      other axes, the first --grid varying slowest and the sweeps, which go\n"
    "                      together, as the last axis; frames are numbered over the whole grid\n"
    "  --shard K/N         draw only the K-th of N consecutive, near-equal runs of the frames,\n"
    "                      numbered as in the whole run; the table is BASE-sweep-K-of-N.csv\n"
    "  --frames FIRST:LAST draw only those frames; the table is BASE-sweep-FIRST-to-LAST.csv\n"
    "  --merge-tables BASE join the shards' tables BASE-sweep-K-of-N.csv into BASE-sweep.csv,\n"
    "                      refusing a table of another run or changed since it was written\n"
    "  --help              print this text\n"
    "  --version           print the version\n"
    "Any size from 1x1 up to 268435456 pixels (16384x16384) is drawn, at most 16777215 wide or high;\n"
    "a PNG at most 1000000 wide or high.\n";

// The macro has to be a string literal: it is joined with its neighbours when the file is
// compiled.
const char *const renderVersion = "quelm-render " QUELM_VERSION "\n";

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString pictureSizeProblem(QSize size)
{
    // Multiplied in 64 bits, since two sizes that fit an int can overflow one: 100000x100000 is
    // 10000000000 pixels. 16384x16384 is exactly the limit and passes, 16385x16384 does not.
    const qint64 pixels = qint64{size.width()} * size.height();
    if (pixels > maxPicturePixels)
        return QStringLiteral("a picture of %1 has %2 pixels; it may have at most %3 (16384x16384)")
            .arg(sizeText(size))
            .arg(pixels)
            .arg(maxPicturePixels);
    // A long thin picture can pass the pixel limit and still fail here, since each side has a
    // limit of its own.
    if (size.width() > largestWindowExtent || size.height() > largestWindowExtent)
        return QStringLiteral("%1 is above the window's maximum size %2")
            .arg(sizeText(size), sizeText(QSize(largestWindowExtent, largestWindowExtent)));
    // An empty string means that the size can be drawn; callers test it with isEmpty().
    return {};
}

QString pngSizeProblem(const QString &path, QSize size)
{
    // The format comes from the path's extension alone, so a path that does not name a PNG has no
    // problem here, whatever its size.
    if (pictureFormatOf(path) != PictureFormat::Png) return {};
    if (size.width() <= maxPngSide && size.height() <= maxPngSide) return {};
    return QStringLiteral("'%1' would be a PNG of %2, and a PNG may be at most %3 pixels wide or high "
                          "(an SVG may be larger)")
        .arg(path, sizeText(size))
        .arg(maxPngSide);
}

QSize parseSize(const QString &option, const QString &text)
{
    // Only digits around a small x match, so signs, spaces and a missing side are refused before
    // any conversion.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)x([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    bool okW = false, okH = false;
    const int w = m.hasMatch() ? m.captured(1).toInt(&okW) : 0;
    const int h = m.hasMatch() ? m.captured(2).toInt(&okH) : 0;
    // A side too large for an int matches the pattern but fails toInt, and ends here as a zero
    // side does. Both flags are false when the pattern did not match.
    if (!okW || !okH || w <= 0 || h <= 0)
        throw UsageError(
            QStringLiteral("%1 needs a size WxH of two positive integers, not '%2'").arg(option, text));
    const QSize size(w, h);
    // Runs only on two positive sides; its reason is put after the option and the text as the user
    // gave it.
    if (const QString problem = pictureSizeProblem(size); !problem.isEmpty())
        throw UsageError(QStringLiteral("%1 %2: %3").arg(option, text, problem));
    return size;
}

namespace {

// One file to be written. The option points to a string literal, so it needs no owner and can be
// copied freely.
struct Output {
    const char *option;
    QString path;
};

// Every file the run writes, in every frame, with the option that names it; the sweep's table
// last.
std::vector<Output> outputs(const RenderOptions &options)
{
    std::vector<Output> files;
    // Only the frames this run draws are listed, so a shard does not check or report the files of
    // the others. Without a sweep or grid the loop runs once and the names stay as given.
    for (qint64 k = options.firstFrame(); k <= options.lastFrame(); ++k) {
        // The names come from frameOptions, the function that makes a single frame's options, so a
        // change in naming reaches this list by itself.
        const RenderOptions f = frameOptions(options, k);
        if (!f.display.isEmpty()) files.push_back({"--display", f.display});
        if (!f.eyes.isEmpty()) files.push_back({"--eyes", f.eyes});
        if (!f.exportBase.isEmpty()) {
            files.push_back({"--export", f.exportBase + QLatin1String(".pla")});
            files.push_back({"--export", f.exportBase + QLatin1String(".epi")});
        }
        if (!f.csvBase.isEmpty()) {
            files.push_back({"--csv", f.csvBase + QLatin1String("-plane.csv")});
            files.push_back({"--csv", f.csvBase + QLatin1String("-epipolar.csv")});
        }
    }
    // The table is one file for the run, not one a frame, and is named from the options of the
    // whole sweep. With no other output there is no table either. A clash with it is reported
    // under --sweep, or under --grid when there are only grid axes.
    if (options.swept() && !files.empty())
        files.push_back({options.axes.sweeps.empty() ? "--grid" : "--sweep", sweepTablePath(options)});
    return files;
}

// Two outputs written to one file would leave only the last. Paths are compared as the system
// finds them: "x.png", "./x.png" and "sub/../x.png" are one file, and so are the same name in a
// folder and in a link to it.
void checkDistinctOutputs(const RenderOptions &options)
{
    // The folder lookup asks the file system, and the frames of a sweep mostly share a folder, so
    // its answer is kept for each spelling.
    QHash<QString, QString> folders; // as given, as found
    // The pointers go into the vector below, which must neither grow nor be destroyed while they
    // are in use; it is const for that.
    QHash<QString, const Output *> seen;
    const std::vector<Output> files = outputs(options);
    for (const Output &o : files) {
        // A file that exists is known by its device and inode, whatever links lead to it; one that
        // does not yet by its canonical folder and name, and a link that leads nowhere yet by the
        // file it would make.
        QFileInfo info(o.path);
        QString file;
        struct stat st;
        if (::stat(QFile::encodeName(o.path).constData(), &st) == 0) {
            // The device is part of the key because inode numbers are unique only within one file
            // system. Hard links to one file also give one key.
            file = QStringLiteral("inode %1 %2").arg(st.st_dev).arg(st.st_ino);
        } else {
            if (info.isSymLink()) info = QFileInfo(info.symLinkTarget());
            const QString given = info.absolutePath();
            auto folder = folders.find(given);
            if (folder == folders.end()) {
                // The canonical path is empty when the folder does not exist; the spelling is then
                // tidied as text, which still makes "a/./b" and "a/b" equal.
                const QString canonical = QFileInfo(given).canonicalFilePath();
                folder = folders.insert(given, canonical.isEmpty() ? QDir::cleanPath(given) : canonical);
            }
            // This form starts with a slash and the inode form with a word, so the two kinds of
            // key cannot be mistaken for each other.
            file = *folder + QLatin1Char('/') + info.fileName();
        }
        // The message shows the paths as they were given, not the key, and gives both spellings
        // when they differ, as with 'x.png' and './x.png'.
        if (const auto other = seen.constFind(file); other != seen.constEnd()) {
            const QString same =
                (*other)->path == o.path
                    ? QStringLiteral("'%1'").arg(o.path)
                    : QStringLiteral("one file, as '%1' and as '%2'").arg((*other)->path, o.path);
            const QString options =
                qstrcmp((*other)->option, o.option) == 0
                    ? QStringLiteral("%1 writes %2 twice").arg(QLatin1String(o.option), same)
                    : QStringLiteral("%1 and %2 both write %3")
                          .arg(QLatin1String((*other)->option), QLatin1String(o.option), same);
            throw UsageError(QStringLiteral("%1; each output needs a file of its own").arg(options));
        }
        seen.insert(file, &o);
    }
}

// "K/N": shard K of N, 1 ≤ K ≤ N.
RenderOptions::Shard parseShard(const QString &text)
{
    // The text has to match as a whole, and the conversions below then catch numbers that an int
    // cannot hold.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)/([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    bool okK = false, okN = false;
    const int k = m.hasMatch() ? m.captured(1).toInt(&okK) : 0;
    const int n = m.hasMatch() ? m.captured(2).toInt(&okN) : 0;
    // N is settled first, so that the next message can name a true range: "3/0" is refused here,
    // "5/4" and "0/4" below.
    if (!okK || !okN || n < 1)
        throw UsageError(
            QStringLiteral("--shard needs K/N, two whole numbers with 1 <= K <= N, not '%1'").arg(text));
    if (k < 1 || k > n)
        throw UsageError(
            QStringLiteral("--shard %1: shard %2 lies outside the run's %3 shards (K from 1 to %3)")
                .arg(text)
                .arg(k)
                .arg(n));
    return {k, n};
}

// "FIRST:LAST", 1 ≤ FIRST ≤ LAST.
std::pair<qint64, qint64> parseFrameRange(const QString &text)
{
    // Frame numbers are 64-bit, as the count of a grid is the product of its axes. Whether LAST
    // lies in the run is left to checkFrameChoice, since the axes may come later on the command
    // line.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+):([0-9]+)$"));
    const QRegularExpressionMatch m = pattern.match(text);
    bool okF = false, okL = false;
    const qint64 first = m.hasMatch() ? m.captured(1).toLongLong(&okF) : 0;
    const qint64 last = m.hasMatch() ? m.captured(2).toLongLong(&okL) : 0;
    // Equal numbers are allowed: "7:7" draws one frame.
    if (!okF || !okL || first < 1 || last < first)
        throw UsageError(
            QStringLiteral("--frames needs FIRST:LAST, two frame numbers with 1 <= FIRST <= LAST, not '%1'")
                .arg(text));
    return {first, last};
}

// The frames chosen lie in the run, and a shard has one at least.
void checkFrameChoice(const RenderOptions &o)
{
    // With this refused, firstFrame, lastFrame and sweepTablePath may test the shard first without
    // hiding a frame range.
    if (o.shard && o.frameRange)
        throw UsageError(QStringLiteral("--shard and --frames both choose the frames"));
    if ((o.shard || o.frameRange) && !o.swept())
        throw UsageError(QStringLiteral("%1 chooses frames of a --sweep or a --grid, and none is given")
                             .arg(o.shard ? QLatin1String("--shard") : QLatin1String("--frames")));
    // With more shards than frames some shard would be empty: "--shard 1/5" is refused for a run
    // of 3 frames, even though shard 1 might have had one.
    if (o.shard && o.shard->count > o.frames())
        throw UsageError(QStringLiteral("--shard %1/%2: the run has %3 frames, too few for %2 shards")
                             .arg(o.shard->index)
                             .arg(o.shard->count)
                             .arg(o.frames()));
    // Only LAST is compared, because parseFrameRange has made sure that FIRST is at least 1 and
    // not above it.
    if (o.frameRange && o.frameRange->second > o.frames())
        throw UsageError(QStringLiteral("--frames %1:%2: the run has frames 1 to %3")
                             .arg(o.frameRange->first)
                             .arg(o.frameRange->second)
                             .arg(o.frames()));
}

QString picturePath(const QString &option, const QString &path)
{
    // Refused while parsing, before anything is drawn. The format test and framePicturePath both
    // rely on the extension later.
    if (!pictureFormatOf(path))
        throw UsageError(
            QStringLiteral("%1 needs a file name ending in .png or .svg, not '%2'").arg(option, path));
    return path;
}

} // namespace

RenderOptions parseRenderOptions(const QStringList &arguments)
{
    // The options that take a value; --help and --version are handled before this list is
    // consulted. A new option needs an entry here and a branch in the chain below.
    static const QStringList valued{"--settings", "--display-size", "--eyes-size",   "--display", "--eyes",
                                    "--export",   "--csv",          "--set",         "--sweep",   "--grid",
                                    "--shard",    "--frames",       "--merge-tables"};
    static const QStringList repeatable{"--set", "--sweep", "--grid"};
    RenderOptions o;
    QSet<QString> seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        QString name = arguments[i];
        std::optional<QString> value;
        // Split at the first equals sign only, so "--set=eye_position.HG=40" gives the name
        // "--set" and the value "eye_position.HG=40". Text that does not start with two hyphens is
        // left whole and ends as an unknown argument.
        if (const qsizetype eq = name.indexOf('='); name.startsWith(QLatin1String("--")) && eq > 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        }
        // Parsing goes on after this, so a mistake in a later argument is still reported.
        // "--help=x" does not match and is refused as unknown.
        if (name == QLatin1String("--help") && !value) {
            o.help = true;
            continue;
        }
        if (name == QLatin1String("--version") && !value) {
            o.version = true;
            continue;
        }
        if (!valued.contains(name))
            throw UsageError(QStringLiteral("unknown argument '%1'").arg(arguments[i]));
        if (seen.contains(name) && !repeatable.contains(name))
            throw UsageError(QStringLiteral("%1 is given twice").arg(name));
        seen.insert(name);
        if (!value) {
            if (i + 1 >= arguments.size()) throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            // Takes the next argument whatever it looks like and steps over it, so the loop does
            // not read it as an option.
            value = arguments[++i];
        }
        // Both forms, "--csv=" and an empty next argument, end here. That leaves an empty string
        // in the options free to mean "not asked for", which later code tests with isEmpty().
        if (value->isEmpty()) throw UsageError(QStringLiteral("%1 needs a value").arg(name));
        // The last branch has no test of its own: it takes what remains of the list of valued
        // options, which is --merge-tables. A listed option without a branch would be stored as
        // the merge base.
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
        else if (name == QLatin1String("--sweep"))
            o.axes.sweeps.push_back(parseSettingSweep(*value));
        else if (name == QLatin1String("--grid"))
            o.axes.grid.push_back(parseSettingSweep(*value, "--grid"));
        else if (name == QLatin1String("--shard"))
            o.shard = parseShard(*value);
        else if (name == QLatin1String("--frames"))
            o.frameRange = parseFrameRange(*value);
        else
            o.mergeBase = *value;
    }
    // Returns before the checks of a drawing run, as merging has no axes, frames or pictures to
    // check.
    if (!o.mergeBase.isEmpty()) {
        if (seen.size() > 1)
            throw UsageError(
                QStringLiteral("--merge-tables joins the shards' tables and takes no other option"));
        return o;
    }
    // The order matters: the axes are checked before their frames are counted, and the choice of
    // frames before checkDistinctOutputs walks from the first to the last of them.
    checkSettingArguments(o.changes, o.axes);
    // A single frame without outputs passes, but a sweep must have one. This also makes sure that
    // sweepTablePath finds a path to build its name from.
    if (o.swept() && o.display.isEmpty() && o.eyes.isEmpty() && o.exportBase.isEmpty() && o.csvBase.isEmpty())
        throw UsageError(
            QStringLiteral("%1 writes its frames with --display, --eyes, --export or --csv, "
                           "and none is given")
                .arg(o.axes.sweeps.empty() ? QLatin1String("--grid") : QLatin1String("--sweep")));
    checkFrameChoice(o);
    checkDistinctOutputs(o);
    // The eye view's size is always known here, from the option or its default.
    if (const QString problem = pngSizeProblem(o.eyes, o.eyesSize); !problem.isEmpty())
        throw UsageError(QStringLiteral("--eyes-size: ") + problem);
    // Without the option the size comes from the settings file, which has not been read at this
    // point, so nothing can be said about it here.
    if (o.displaySize)
        if (const QString problem = pngSizeProblem(o.display, *o.displaySize); !problem.isEmpty())
            throw UsageError(QStringLiteral("--display-size: ") + problem);
    return o;
}

qint64 RenderOptions::firstFrame() const
{
    // Worked out from the whole run's count, so the numbers are those of the whole run and not
    // counted from 1 within the shard.
    if (shard) return shardFrames(shard->index, shard->count, frames()).first;
    if (frameRange) return frameRange->first;
    return 1;
}

qint64 RenderOptions::lastFrame() const
{
    // The last frame is included, so loops over the run use "less than or equal". It must test the
    // same members in the same order as firstFrame.
    if (shard) return shardFrames(shard->index, shard->count, frames()).second;
    if (frameRange) return frameRange->second;
    return frames();
}

RenderOptions frameOptions(const RenderOptions &sweep, qint64 frame)
{
    RenderOptions o = sweep;
    // Names stay without a number when there is nothing to number.
    if (!sweep.swept()) return o;
    // Clearing the axes makes swept() false, so the result counts as one frame. The shard and the
    // range have to go with them, or firstFrame and lastFrame would still answer for the whole
    // run.
    o.axes = {};
    o.shard.reset();
    o.frameRange.reset();
    // Taken from the sweep, not from the copy whose axes are now empty: the count sets how many
    // digits the names get, and all shards must agree on it.
    const qint64 count = sweep.frames();
    const std::vector<SettingChange> values = sweep.axes.changes(frame, decimalSeparator());
    // The frame's values go after those of --set, which are the same in each frame.
    o.changes.insert(o.changes.end(), values.begin(), values.end());
    // An empty path must stay empty: with a suffix, an output nobody asked for would become a file
    // named "-0001".
    auto picture = [&](const QString &path) {
        return path.isEmpty() ? path : framePicturePath(path, frame, count);
    };
    // A base has no extension to keep, so the number goes at its end even after a point: "run.v2"
    // gives "run.v2-0001".
    auto base = [&](const QString &path) { return path.isEmpty() ? path : path + frameSuffix(frame, count); };
    o.display = picture(sweep.display);
    o.eyes = picture(sweep.eyes);
    o.exportBase = base(sweep.exportBase);
    o.csvBase = base(sweep.csvBase);
    return o;
}

QString sweepTablePath(const RenderOptions &sweep)
{
    // Starts from the names without frame numbers. With only "--eyes out/e.png" the table is
    // "out/e-sweep.csv", for shard 2 of 3 "out/e-sweep-2-of-3.csv", and for frames 5 to 9
    // "out/e-sweep-5-to-9.csv".
    QString base = !sweep.csvBase.isEmpty()      ? sweep.csvBase
                   : !sweep.exportBase.isEmpty() ? sweep.exportBase
                   : !sweep.display.isEmpty()    ? withoutExtension(sweep.display)
                                                 : withoutExtension(sweep.eyes);
    if (sweep.shard) return shardTablePath(base, sweep.shard->index, sweep.shard->count);
    if (sweep.frameRange)
        return base + QStringLiteral("-sweep-%1-to-%2.csv")
                          .arg(sweep.frameRange->first)
                          .arg(sweep.frameRange->second);
    return base + QLatin1String("-sweep.csv");
}

QString shardTablePath(const QString &base, int index, int count)
{
    // The base is joined on after the numbers are filled in, so a "%1" within the user's path is
    // left alone. readShardTables searches for this same form.
    return base + QStringLiteral("-sweep-%1-of-%2.csv").arg(index).arg(count);
}

namespace {

// The indices over every frame of a run. They depend on three keys alone: the document is read
// once for each combination of their values that the frames give.
IndexRanges runIndices(const SettingsDocument &document, const FrameAxes &axes)
{
    // Picks out the changes that can alter the result. If frameIndexRanges comes to depend on
    // another key, that key must be added here, or frames that differ only in it would be skipped.
    auto decides = [](const SettingKey &key) {
        return key.target == SettingTarget::Control &&
               (key.control == Ctl::targetPlaneNumX || key.control == Ctl::targetPlaneNumY ||
                key.control == Ctl::dEpipolar);
    };
    // The start for the maxima below. The third begins at -1, so a frame that gives 0 still raises
    // it.
    IndexRanges all{0, 0, -1, 0};
    QSet<QString> seen;
    // Counts the whole run even for a shard, so that all its shards arrive at the same ranges.
    const qint64 frames = axes.empty() ? 1 : axes.frames();
    for (qint64 frame = 1; frame <= frames; ++frame) {
        std::vector<SettingChange> changes;
        QString combination;
        if (!axes.empty())
            for (const SettingChange &c : axes.changes(frame, QLatin1Char('.')))
                if (decides(*c.key)) {
                    // The semicolon keeps values apart: "1" and "12" give "1;12;", while "11" and
                    // "2" give "11;2;".
                    combination += c.value + QLatin1Char(';');
                    changes.push_back(c);
                }
        // If no axis touches the three keys, each combination is the empty string and only the
        // first frame is read. Three values of one such key in a grid with 100 of another key make
        // 300 frames but three reads.
        if (seen.contains(combination)) continue;
        seen.insert(combination);
        // A fresh copy each time, so that the values of one combination do not remain for the
        // next.
        SettingsDocument framed = document;
        applySettingChanges(framed, changes);
        const IndexRanges r = frameIndexRanges(framed.bytes());
        // Each maximum is taken by itself, so the result may belong to no single frame: 3 across
        // by 1 down and 1 across by 4 down give 3 by 4.
        all = {std::max(all.across, r.across), std::max(all.down, r.down),
               std::max(all.planesPerSide, r.planesPerSide), std::max(all.samplesPerSide, r.samplesPerSide)};
    }
    return all;
}

} // namespace

SweepRun sweepRun(const RenderOptions &options, const Bytes &settings)
{
    SettingsDocument document(settings);
    // Applied before the digest and the ranges are taken, so both reflect the --set values. The
    // values of the axes are not in the digest; the axes are stored beside it.
    applySettingChanges(document, options.changes);
    SweepRun run;
    run.settingsDigest = documentDigest(document.bytes());
    run.axes = options.axes;
    run.displaySize = options.displaySize;
    run.eyesSize = options.eyesSize;
    // Without a shard the two numbers keep the values that a new SweepRun has.
    if (options.shard) {
        run.shard = options.shard->index;
        run.shards = options.shard->count;
    }
    run.frameRange = options.frameRange;
    run.indices = runIndices(document, options.axes);
    return run;
}

namespace {

using NamedTables = std::vector<std::pair<QString, QByteArray>>;

// The files named, read; those that cannot be, named.
NamedTables readTables(const QStringList &paths)
{
    NamedTables tables;
    QStringList unread;
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // Goes on to the next file, so that one error can name all that are unreadable;
            // nothing is returned in that case.
            unread << QLatin1Char('\'') + path + QLatin1Char('\'');
            continue;
        }
        tables.emplace_back(path, file.readAll());
    }
    if (!unread.isEmpty())
        throw UsageError(QStringLiteral("cannot read %1").arg(unread.join(QLatin1String(", "))));
    return tables;
}

} // namespace

std::vector<std::pair<QString, QByteArray>> readShardTables(const QString &base)
{
    const QFileInfo info(base);
    // The base's name is escaped because it may hold characters with a meaning in a pattern: the
    // point in "run.v2" must match only a point.
    const QRegularExpression name(QLatin1Char('^') + QRegularExpression::escape(info.fileName()) +
                                  QStringLiteral("-sweep-([0-9]+)-of-([0-9]+)\\.csv$"));
    QSet<int> counts;
    for (const QString &entry : info.dir().entryList(QDir::Files))
        if (const QRegularExpressionMatch m = name.match(entry); m.hasMatch())
            counts.insert(m.captured(2).toInt());
    // Finding no table is not an error at this level; readRunTables turns it into one.
    if (counts.isEmpty()) return {};
    if (counts.size() > 1)
        throw UsageError(QStringLiteral("the tables of '%1' are of runs of different numbers of shards; "
                                        "remove those of the other run")
                             .arg(base));
    const int n = *counts.begin();
    QStringList paths;
    // Built by counting, so the tables come in the order of their frames; a folder listing sorted
    // by name would put shard 10 before shard 2.
    for (int k = 1; k <= n; ++k) paths << shardTablePath(base, k, n);
    return readTables(paths);
}

std::vector<std::pair<QString, QByteArray>> readRunTables(const QString &base)
{
    const QString whole = base + QLatin1String("-sweep.csv");
    // The whole table wins even when shards' tables lie beside it, and those are then not looked
    // at.
    if (QFileInfo::exists(whole)) return readTables({whole});
    NamedTables shards = readShardTables(base);
    if (shards.empty())
        throw UsageError(
            QStringLiteral("there is neither '%1' nor a shard's table '%2-sweep-K-of-N.csv' in '%3'")
                .arg(whole, QFileInfo(base).fileName(), QFileInfo(base).absolutePath()));
    return shards;
}

QStringList outputFiles(const RenderOptions &options)
{
    QStringList files;
    for (const Output &o : outputs(options)) files << o.path;
    return files;
}

QString frameSuffix(qint64 frame, qint64 count)
{
    // The width follows the whole run's count, so names sorted as text are in frame order. Frame 7
    // of 20 gives "-0007", and frame 7 of 12000 gives "-00007".
    const int width = std::max<int>(4, static_cast<int>(QString::number(count).size()));
    return QLatin1Char('-') + QStringLiteral("%1").arg(frame, width, 10, QLatin1Char('0'));
}

namespace {

// Where the extension starts, point included, or the path's length when there is none, so that
// cutting or inserting there works in both cases.
qsizetype extensionAt(const QString &path)
{
    const qsizetype dot = path.lastIndexOf('.');
    // A point before the last slash belongs to a folder: "out.d/conv" has no extension. With
    // neither point nor slash both searches give -1, and the length is returned.
    return dot > path.lastIndexOf('/') ? dot : path.size();
}

} // namespace

QString withoutExtension(const QString &path)
{
    return path.left(extensionAt(path));
}

QString framePicturePath(const QString &path, qint64 frame, qint64 count)
{
    // Inserts into a copy, as the path is const: "out/conv.png" for frame 7 of 20 becomes
    // "out/conv-0007.png".
    return QString(path).insert(extensionAt(path), frameSuffix(frame, count));
}
