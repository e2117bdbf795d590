#pragma once

#include "tools/sweep.h"
#include "tools/usage_error.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// What quelm-render was asked to do.
struct RenderOptions {
    bool help = false;
    bool version = false;
    QString settings;                 // empty: no file, every key at its default
    std::optional<QSize> displaySize; // none: the size the settings file gives the display
    QSize eyesSize{300, 160};
    QString display; // picture paths, empty when not asked for
    QString eyes;
    QString exportBase;
    QString csvBase; // BASE-plane.csv and BASE-epipolar.csv, empty when not asked for
    // Values put into the settings before they are loaded; a sweep or a grid makes one run of
    // them per frame.
    std::vector<SettingChange> changes;
    FrameAxes axes;
    // The frames this run draws of all the axes give, numbered as in the whole run: the K-th of N
    // consecutive, near-equal runs of them (--shard K/N), or FIRST to LAST (--frames).
    struct Shard {
        int index = 1, count = 1;
    };
    std::optional<Shard> shard;
    std::optional<std::pair<qint64, qint64>> frameRange;
    // --merge-tables BASE: only the shards' tables joined.
    QString mergeBase;

    bool swept() const { return !axes.empty(); }
    // The frames of the whole run: one without sweeps or a grid.
    qint64 frames() const { return axes.frames(); }
    // The first and the last frame this run draws.
    qint64 firstFrame() const;
    qint64 lastFrame() const;
};

// Options come as "--name VALUE" or "--name=VALUE", each at most once but --set, --sweep and
// --grid; anything else is refused, and so are two outputs that name the same file, a shard or
// frames outside the run, and --merge-tables with anything but itself.
RenderOptions parseRenderOptions(const QStringList &arguments);

// Frame k of a sweep or grid, from 1, as a run of its own: the frame's values set, and every
// output named with the frame's number (framePicturePath, frameSuffix after a base). Without
// sweeps, the run itself.
RenderOptions frameOptions(const RenderOptions &sweep, qint64 frame);

// BASE-sweep.csv, or BASE-sweep-K-of-N.csv for a shard and BASE-sweep-FIRST-to-LAST.csv for
// --frames: BASE is the --csv base, else the --export base, else the --display picture's path
// without its extension, else the --eyes picture's.
QString sweepTablePath(const RenderOptions &sweep);

// BASE-sweep-K-of-N.csv.
QString shardTablePath(const QString &base, int index, int count);

// The run its tables name: the settings file's bytes with the --set changes, the axes, the sizes
// and the frames the options choose.
SweepRun sweepRun(const RenderOptions &options, const quelm::format::Bytes &settings);

// The tables of BASE's shards, BASE-sweep-K-of-N.csv for K from 1 to N, N that of the shards'
// tables in BASE's folder; none where there is none. Throws a UsageError where they are of runs
// of different numbers of shards, and one naming every table of the N that cannot be read.
std::vector<std::pair<QString, QByteArray>> readShardTables(const QString &base);

// BASE-sweep.csv where it exists (a run drawn whole, or its shards' tables joined), else the
// shards' tables; a UsageError where there is neither.
std::vector<std::pair<QString, QByteArray>> readRunTables(const QString &base);

// Every file the run writes, in every frame, and the sweep's table.
QStringList outputFiles(const RenderOptions &options);

// A size "WxH" of two positive integers, of a picture that can be drawn (pictureSizeProblem).
QSize parseSize(const QString &option, const QString &text);

// The most pixels a picture may have: 16384 × 16384, 1 GiB of bitmap.
constexpr qint64 maxPicturePixels = qint64{1} << 28;

// Why a picture of this size cannot be drawn, or nothing: more pixels than maxPicturePixels, or
// wider or higher than a window may be.
QString pictureSizeProblem(QSize size);

// The widest and highest PNG the PNG library writes.
constexpr int maxPngSide = 1000000;

// Why the picture `path` names cannot be written at this size, or nothing: a PNG wider or higher
// than maxPngSide.
QString pngSizeProblem(const QString &path, QSize size);

// "WxH".
QString sizeText(QSize size);

// "-0001": a frame's number with max(4, digits of the count) digits, after a hyphen.
QString frameSuffix(qint64 frame, qint64 count);

// A picture's name for a frame: the suffix goes before its extension.
QString framePicturePath(const QString &path, qint64 frame, qint64 count);

// The path without the extension of its file name ("out/conv.png" gives "out/conv").
QString withoutExtension(const QString &path);

extern const char *const renderUsage;
extern const char *const renderVersion;
