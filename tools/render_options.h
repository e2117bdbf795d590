#pragma once

#include "tools/sweep.h"
#include "tools/usage_error.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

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
    // Values put into the settings before they are loaded; a sweep makes one run of them per frame.
    std::vector<SettingChange> changes;
    std::vector<SettingSweep> sweeps;

    // The frames of the run: one without sweeps.
    int frames() const { return sweeps.empty() ? 1 : sweeps.front().count; }
};

// Options come as "--name VALUE" or "--name=VALUE", each at most once but --set and --sweep;
// anything else is refused, and so are two outputs that name the same file.
RenderOptions parseRenderOptions(const QStringList &arguments);

// Frame k of a sweep, from 1, as a run of its own: the frame's values set, and every output
// named with the frame's number (framePicturePath, frameSuffix after a base). Without sweeps, the
// run itself.
RenderOptions frameOptions(const RenderOptions &sweep, int frame);

// BASE-sweep.csv: BASE is the --csv base, else the --export base, else the --display picture's
// path without its extension, else the --eyes picture's.
QString sweepTablePath(const RenderOptions &sweep);

// Every file the run writes, in every frame, and the sweep's table.
QStringList outputFiles(const RenderOptions &options);

// A size "WxH" of two positive integers, of a picture that can be drawn (pictureSizeProblem).
QSize parseSize(const QString &option, const QString &text);

// The most pixels a picture may have: 16384 × 16384, 1 GiB of bitmap.
constexpr qint64 maxPicturePixels = qint64{1} << 28;

// Why a picture of this size cannot be drawn, or nothing: more pixels than maxPicturePixels, or
// wider or higher than a window may be.
QString pictureSizeProblem(QSize size);

// "WxH".
QString sizeText(QSize size);

// "-0001": a frame's number with max(4, digits of the count) digits, after a hyphen.
QString frameSuffix(int frame, int count);

// A picture's name for a frame: the suffix goes before its extension.
QString framePicturePath(const QString &path, int frame, int count);

// The path without the extension of its file name ("out/conv.png" gives "out/conv").
QString withoutExtension(const QString &path);

extern const char *const renderUsage;
extern const char *const renderVersion;
